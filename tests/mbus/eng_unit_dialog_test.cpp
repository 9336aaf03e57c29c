/*
 * Tests the engineering-unit dialog through its named child controls, the way a user would drive
 * it. A number set or typed into E_Eng_Unit is shown unchanged, and L_Eng_Unit_Name shows the name
 * eng_unit_name gives that number, not the name it is listed under. Picking a group in CB_Type
 * refills CB_Unit, and Btn_Select copies the chosen unit's number into the dialog. on_show keeps
 * the chosen group but starts its list again at the first entry, and OK accepts any typed text.
 */
#include "ui/mbus/eng_unit_dialog.hpp"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "support/gui_fixture.hpp"
#include "support/modal.hpp"

namespace gw {
namespace {

// Each test gets a fresh dialog built on the fixture's context, so no choice carries over from one
// test to the next.
struct EngUnitPicker : test::GuiFixture {
    EngUnitDialog d{ctx};

    // Finds a child control by its object name, so a renamed control shows up here as a failed
    // lookup.
    template <typename T> T* c(const char* name) { return test::control<T>(&d, name); }
    void click(const char* name) { c<QPushButton>(name)->click(); }

    void choose(const QString& group, const QString& unit) {
        c<QComboBox>("CB_Type")->setCurrentIndex(c<QComboBox>("CB_Type")->findText(group));
        // Qt emits activated only on user interaction, never from setCurrentIndex, so it is
        // emitted here by hand to make the dialog refill CB_Unit for the group before the unit is
        // looked up in it.
        emit c<QComboBox>("CB_Type")->activated(c<QComboBox>("CB_Type")->currentIndex());
        c<QComboBox>("CB_Unit")->setCurrentIndex(c<QComboBox>("CB_Unit")->findText(unit));
        // findText gives -1 for text that is not in the refilled list; stopping here keeps
        // Btn_Select from being clicked with nothing chosen.
        ASSERT_GE(c<QComboBox>("CB_Unit")->currentIndex(), 0) << unit.toStdString();
        click("Btn_Select");
    }
};

// 207 is listed as "per-mille" but is named "unknown", just as 300 and the non-number "abc" are;
// 95 has a name of its own.
TEST_F(EngUnitPicker, ShowsTheNameOfTheUnitItIsOpenedWith) {
    const std::pair<const char*, const char*> cases[] = {
        {"95", "-> no-units"}, {"207", "-> unknown"}, {"300", "-> unknown"}, {"abc", "-> unknown"}};
    for (const auto& [unit, name] : cases) {
        d.set_unit(unit);
        EXPECT_EQ(c<QLineEdit>("E_Eng_Unit")->text(), unit);
        EXPECT_EQ(c<QLabel>("L_Eng_Unit_Name")->text(), name) << unit;
    }
    // setText never emits textEdited, so the signal is sent by hand to run the dialog's update of
    // the name label.
    c<QLineEdit>("E_Eng_Unit")->setText("62");
    emit c<QLineEdit>("E_Eng_Unit")->textEdited("62");
    EXPECT_EQ(c<QLabel>("L_Eng_Unit_Name")->text(), "-> degrees-Celsius");
}

// After on_show the first group, Acceleration, is current, with its first unit.
TEST_F(EngUnitPicker, SelectingAUnitGivesItsNumberAndShownName) {
    d.on_show();
    EXPECT_EQ(c<QComboBox>("CB_Unit")->currentText(), "meters-per-second-per-second");
    // The number follows the list entry (207), while the label follows eng_unit_name, so it reads
    // "unknown" rather than the listed "per-mille".
    choose("Other", "per-mille");
    EXPECT_EQ(d.unit_text(), "207");
    EXPECT_EQ(c<QLabel>("L_Eng_Unit_Name")->text(), "-> unknown");
    // Listed as "ohms-meters", number 172, but named "ohm-meters".
    choose("Electrical", "ohms-meters");
    EXPECT_EQ(d.unit_text(), "172");
    EXPECT_EQ(c<QLabel>("L_Eng_Unit_Name")->text(), "-> ohm-meters");

    // The group stays chosen for the next showing; its list starts again at its first entry.
    c<QComboBox>("CB_Unit")->setCurrentIndex(5);
    d.on_show();
    EXPECT_EQ(c<QComboBox>("CB_Type")->currentText(), "Electrical");
    EXPECT_EQ(c<QComboBox>("CB_Unit")->currentText(), "milliamperes");
    EXPECT_EQ(c<QComboBox>("CB_Unit")->count(), 35);

    // With no entry chosen (index -1), Btn_Select gives "0".
    c<QComboBox>("CB_Unit")->setCurrentIndex(-1);
    click("Btn_Select");
    EXPECT_EQ(d.unit_text(), "0");
}

// 70000 is beyond every listed number, yet OK accepts it and the text stays as typed.
TEST_F(EngUnitPicker, OkAcceptsWhateverWasTyped) {
    d.set_unit("70000");
    click("Btn_OK");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.unit_text(), "70000");
    EXPECT_EQ(d.windowTitle(), "Select the BACnet Engineering Unit");
    EXPECT_EQ(d.size(), QSize(548, 306));
}

} // namespace
} // namespace gw
