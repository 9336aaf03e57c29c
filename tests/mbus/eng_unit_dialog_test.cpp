#include "mbus/eng_unit_dialog.hpp"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "support/gui_fixture.hpp"

namespace gw {
namespace {

struct EngUnitPicker : test::GuiFixture {
    TFBACnet_Eng_Unit d{ctx};

    void choose(const QString& group, const QString& unit) {
        d.CB_Type->setCurrentIndex(d.CB_Type->findText(group));
        emit d.CB_Type->activated(d.CB_Type->currentIndex());
        d.CB_Unit->setCurrentIndex(d.CB_Unit->findText(unit));
        ASSERT_GE(d.CB_Unit->currentIndex(), 0) << unit.toStdString();
        d.Btn_Select->click();
    }
};

TEST_F(EngUnitPicker, ShowsTheNameOfTheUnitItIsOpenedWith) {
    const std::pair<const char*, const char*> cases[] = {
        {"95", "-> no-units"}, {"207", "-> unknown"}, {"300", "-> unknown"}, {"abc", "-> unknown"}};
    for (const auto& [unit, name] : cases) {
        d.set_unit(unit);
        EXPECT_EQ(d.E_Eng_Unit->text(), unit);
        EXPECT_EQ(d.L_Eng_Unit_Name->text(), name) << unit;
    }
    d.E_Eng_Unit->setText("62");
    emit d.E_Eng_Unit->textEdited("62");
    EXPECT_EQ(d.L_Eng_Unit_Name->text(), "-> degrees-Celsius");
}

TEST_F(EngUnitPicker, SelectingAUnitGivesItsNumberAndShownName) {
    d.FormShow();
    EXPECT_EQ(d.CB_Unit->currentText(), "meters-per-second-per-second");
    choose("Other", "per-mille");
    EXPECT_EQ(d.unit_text(), "207");
    EXPECT_EQ(d.L_Eng_Unit_Name->text(), "-> unknown");
    choose("Electrical", "ohms-meters");
    EXPECT_EQ(d.unit_text(), "172");
    EXPECT_EQ(d.L_Eng_Unit_Name->text(), "-> ohm-meters");

    // The group stays chosen for the next showing; its list starts again at its first entry.
    d.CB_Unit->setCurrentIndex(5);
    d.FormShow();
    EXPECT_EQ(d.CB_Type->currentText(), "Electrical");
    EXPECT_EQ(d.CB_Unit->currentText(), "milliamperes");
    EXPECT_EQ(d.CB_Unit->count(), 35);

    d.CB_Unit->setCurrentIndex(-1);
    d.Btn_Select->click();
    EXPECT_EQ(d.unit_text(), "0");
}

TEST_F(EngUnitPicker, OkAcceptsWhateverWasTyped) {
    d.set_unit("70000");
    d.Btn_OK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.unit_text(), "70000");
    EXPECT_EQ(d.windowTitle(), "Select the BACnet Engineering Unit");
    EXPECT_EQ(d.size(), QSize(548, 306));
}

} // namespace
} // namespace gw
