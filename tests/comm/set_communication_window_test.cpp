/*
 * Tests the Set Communication window against the ParGen document on disk. The tests cover the
 * group layout for each BACnet type and for collapsed groups, a load-and-save round trip,
 * validation messages, cancel prompts, moving between octet fields with the dot key, name lengths,
 * broken or unwritable files, and placement on the screen. Each test gets a fresh window on a new
 * "Plant" project. Controls are filled by on_show, called directly or through show, so most tests
 * call it before reading or typing. Prompts go to the fixture's recorder, and any answers must be
 * queued before the action that asks.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "core/comm/pargen_document.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "support/record_printers.hpp"
#include "support/result_checks.hpp"
#include "ui/comm/set_communication_window.hpp"

namespace {

namespace fs = std::filesystem;
using gw::ParGen;
using gw::test::control;

// Members are initialised in declaration order, so owned is built before w binds to it; swapping
// the two declarations would bind w through an empty pointer.
struct SetCommunicationTest : gw::test::GuiFixture {
    SetCommunicationTest() : owned(make_window()), w(*owned) {}
    // Runs while owned is being initialised, so the software code and the project are in place
    // before the window is constructed on ctx.
    std::unique_ptr<gw::SetCommunicationWindow> make_window() {
        state.SoftwareCode = "CFG4011"; // as start-up sets it before the windows are created
        open_new_project("Plant");
        return std::make_unique<gw::SetCommunicationWindow>(ctx);
    }
    std::unique_ptr<gw::SetCommunicationWindow> owned;
    gw::SetCommunicationWindow& w;

    // Tests compare prompts and tooltips with the language table by index, so they hold whatever
    // language is loaded.
    std::string text(int i) const { return state.LanguageTable[i]; }
    // ASSERT_TRUE in a void helper returns only from the helper, so after a failed write the test
    // goes on and fails later on its own checks.
    void write(const ParGen& p) { ASSERT_TRUE(gw::test::succeeded(gw::write_pargen(state.ParGenFile, p))); }
    // A missing or unreadable file records a failure with the reader's message, yet still returns
    // r.value(), so callers get a result to compare either way.
    ParGen written() const {
        const gw::Loaded<ParGen> r = gw::read_pargen(state.ParGenFile);
        EXPECT_TRUE(r.found()) << r.message();
        return r.value();
    }
    // Shown as the main window shows it, without the modal loop.
    void show() {
        // on_show fills the controls from the document before the window appears, which is the
        // order the tests rely on.
        w.on_show();
        w.show();
    }
    // Finds a child of the window by object name and type through control<T>.
    template <typename T> T* c(const char* name) { return control<T>(&w, name); }
    // Clicking through QAbstractButton works the same for push buttons, tool buttons and check
    // boxes.
    void click(const char* name) { c<QAbstractButton>(name)->click(); }
    QToolButton* button(const char* name) { return c<QToolButton>(name); }
};

// Where a group is and how tall: the layout's figures.
struct Placement {
    QGroupBox* group;
    int top, height;
};

// Checks each listed group in order: visible, at x 8, 296 wide, with the given top and height, and
// 6 below the group before it; the buttons sit 13 below the last group.
void expect_layout(gw::SetCommunicationWindow& w, const std::vector<Placement>& shown, int buttons_top) {
    // -1 means no group yet, so the first group's top is checked only through its geometry.
    int previous_bottom = -1;
    for (const Placement& p : shown) {
        const std::string name = p.group->objectName().toStdString();
        EXPECT_FALSE(p.group->isHidden()) << name;
        EXPECT_EQ(p.group->geometry(), QRect(8, p.top, 296, p.height)) << name;
        if (previous_bottom >= 0) {
            EXPECT_EQ(p.top, previous_bottom + 6) << name;
        }
        previous_bottom = p.top + p.height;
    }
    // For BACnet/IP: 70+58=128, +6 gives 134; 134+222=356, +6 gives 362; 362+279=641, +13 gives
    // 654.
    EXPECT_EQ(buttons_top, previous_bottom + 13);
    // The buttons stand on the window's foot, which follows the groups; where the window has room, they
    // are where the layout puts them.
    const QWidget* groups = control<QWidget>(&w, "P_Content");
    const QWidget* foot = control<QWidget>(&w, "P_Footer");
    // The content widget ends exactly at the last group, and the footer is the 13 gap plus 41:
    // 13+28 for the buttons and 13 beneath them.
    EXPECT_EQ(groups->height(), previous_bottom);
    EXPECT_EQ(foot->height(), 13 + 41);
    EXPECT_EQ(control<QPushButton>(&w, "Btn_OK")->geometry(), QRect(74, 13, 112, 28));
    EXPECT_EQ(control<QPushButton>(&w, "Btn_Cancel")->geometry(), QRect(192, 13, 112, 28));
    // Width 312 is 8+296+8; height is the buttons' top plus 41, e.g. 654+41=695 for BACnet/IP.
    EXPECT_EQ(w.content_size(), QSize(312, buttons_top + 41));
    // The button sits at buttons_top in window coordinates only when the window shows its whole
    // content; a window cut to the screen scrolls and puts it elsewhere.
    if (w.size() == w.content_size()) {
        EXPECT_EQ(control<QPushButton>(&w, "Btn_OK")->mapTo(&w, QPoint(0, 0)), QPoint(74, buttons_top));
    }
}

// y plus height gives the widget's lower edge inside its parent.
int bottom(const QWidget* w) {
    return w->y() + w->height();
}

TEST_F(SetCommunicationTest, LayoutFollowsTheVariantAndTheCollapsedGroups) {
    show();
    // Natural heights: each group ends 15 below its last visible control.
    EXPECT_EQ(222, bottom(c<QCheckBox>("CB_EN_BBMD")) + 15);
    EXPECT_EQ(250, bottom(c<QCheckBox>("CB_Ser_Desc_Chars_Limit")) + 15);
    EXPECT_EQ(279, bottom(c<QCheckBox>("CB_Reset_24H")) + 15);

    // A new configuration: BACnet/IP.
    expect_layout(w,
                  {{c<QGroupBox>("GB_BACnet_Type"), 70, 58},
                   {c<QGroupBox>("GB_BACnet"), 134, 222},
                   {c<QGroupBox>("GB_MBus"), 362, 279}},
                  654);
    EXPECT_TRUE(c<QGroupBox>("GB_BACnet_Serial")->isHidden());
    EXPECT_TRUE(c<QGroupBox>("GB_Eth2")->isHidden());
    EXPECT_FALSE(w.edited);

    // MS/TP with Ethernet: MS/TP, M-Bus and Ethernet in that order, and a taller window.
    c<QComboBox>("CB_Type")->setCurrentIndex(2);
    EXPECT_TRUE(w.edited);
    expect_layout(w,
                  {{c<QGroupBox>("GB_BACnet_Type"), 70, 58},
                   {c<QGroupBox>("GB_BACnet_Serial"), 134, 250},
                   {c<QGroupBox>("GB_MBus"), 390, 279},
                   {c<QGroupBox>("GB_Eth2"), 675, 190}},
                  878);
    EXPECT_TRUE(c<QGroupBox>("GB_BACnet")->isHidden());

    // Type 1 drops the Ethernet group: 669+13=682.
    c<QComboBox>("CB_Type")->setCurrentIndex(1);
    expect_layout(w,
                  {{c<QGroupBox>("GB_BACnet_Type"), 70, 58},
                   {c<QGroupBox>("GB_BACnet_Serial"), 134, 250},
                   {c<QGroupBox>("GB_MBus"), 390, 279}},
                  682);
    EXPECT_TRUE(c<QGroupBox>("GB_Eth2")->isHidden());

    // Collapsing M-Bus moves the buttons up and shrinks the window.
    c<QComboBox>("CB_Type")->setCurrentIndex(0);
    // A collapsed group is 26 high: 362+26=388, +13 gives 401.
    button("Btn_Collapse_MBus")->click();
    EXPECT_FALSE(w.GB_MBus_Visible);
    expect_layout(w,
                  {{c<QGroupBox>("GB_BACnet_Type"), 70, 58},
                   {c<QGroupBox>("GB_BACnet"), 134, 222},
                   {c<QGroupBox>("GB_MBus"), 362, 26}},
                  401);

    // The type group is 57 high once expanded again; the others regain their natural height.
    button("Btn_Collapse_BACnet_Type")->click();
    // 70+26=96, +6 gives 102; 102+222=324, +6 gives 330; 330+26=356, +13 gives 369.
    expect_layout(w,
                  {{c<QGroupBox>("GB_BACnet_Type"), 70, 26},
                   {c<QGroupBox>("GB_BACnet"), 102, 222},
                   {c<QGroupBox>("GB_MBus"), 330, 26}},
                  369);
    button("Btn_Expand_BACnet_Type")->click();
    button("Btn_Expand_MBus")->click();
    EXPECT_TRUE(w.GB_MBus_Visible);
    // One pixel less in the type group moves every later top up by one: 133, 361 and 653 instead
    // of 134, 362 and 654.
    expect_layout(w,
                  {{c<QGroupBox>("GB_BACnet_Type"), 70, 57},
                   {c<QGroupBox>("GB_BACnet"), 133, 222},
                   {c<QGroupBox>("GB_MBus"), 361, 279}},
                  653);

    // The M-Bus rows the layout places.
    EXPECT_EQ(c<QCheckBox>("CB_Use_Fix_C_Field")->pos(), QPoint(16, 179));
    EXPECT_EQ(c<QComboBox>("CB_Fix_C_Field_Value")->pos(), QPoint(148, 177));
    EXPECT_EQ(c<QLabel>("L_Ext_TimeOut")->pos(), QPoint(16, 213));
    EXPECT_EQ(c<QLineEdit>("E_Ext_TimeOut")->pos(), QPoint(148, 210));
    EXPECT_EQ(c<QCheckBox>("CB_Reset_24H")->pos(), QPoint(16, 247));
}

TEST_F(SetCommunicationTest, CollapseKeepsTheTitleLineAloneAndSurvivesAnotherShowing) {
    show();
    struct Group {
        QGroupBox* group;
        const char* suffix;
        QWidget* first_row_label;
        QWidget* first_row_field;
        const bool* expanded;
    };
    c<QComboBox>("CB_Type")->setCurrentIndex(2); // every group on show
    // expanded points at the window's own flag, so each read after a click sees its current value.
    const Group groups[] = {
        {c<QGroupBox>("GB_BACnet_Type"), "BACnet_Type", c<QLabel>("L_Type"), c<QComboBox>("CB_Type"),
         &w.GB_BACnet_Type_Visible},
        {c<QGroupBox>("GB_BACnet_Serial"), "BACnet_Serial", c<QLabel>("L_Ser_Baudrate"),
         c<QComboBox>("CB_Ser_Baudrate"), &w.GB_BACnet_Serial_Visible},
        {c<QGroupBox>("GB_MBus"), "MBus", c<QLabel>("L_Meter_Baud"), c<QComboBox>("CB_Meter_Baud"),
         &w.GB_MBus_Visible},
        {c<QGroupBox>("GB_Eth2"), "Eth2", c<QLabel>("L_Eth2_IP"), c<QLineEdit>("E_Eth2_IP1"),
         &w.GB_Eth2_Visible},
    };
    for (const Group& g : groups) {
        const std::string collapse = std::string("Btn_Collapse_") + g.suffix;
        const std::string expand = std::string("Btn_Expand_") + g.suffix;
        QToolButton* c = button(collapse.c_str());
        QToolButton* e = button(expand.c_str());
        ASSERT_TRUE(c && e) << g.suffix;
        // Both buttons share one 11x11 spot in the title line, and only one of them is visible at
        // a time.
        EXPECT_EQ(c->geometry(), QRect(280, 10, 11, 11)) << g.suffix;
        EXPECT_EQ(e->geometry(), QRect(280, 10, 11, 11)) << g.suffix;
        // The collapse tooltip is language entry 204 and the expand tooltip is entry 205.
        EXPECT_EQ(c->toolTip().toStdString(), text(204));
        EXPECT_EQ(e->toolTip().toStdString(), text(205));

        // Collapsing leaves only the title line: height 26, first row hidden, and the expand
        // button in place of the collapse button.
        c->click();
        EXPECT_FALSE(*g.expanded) << g.suffix;
        EXPECT_EQ(g.group->height(), 26) << g.suffix;
        EXPECT_TRUE(g.first_row_label->isHidden()) << g.suffix;
        EXPECT_TRUE(g.first_row_field->isHidden()) << g.suffix;
        EXPECT_TRUE(c->isHidden());
        EXPECT_FALSE(e->isHidden());
    }
    // Shown again: the groups stay as they were left.
    w.hide();
    show();
    EXPECT_FALSE(w.GB_MBus_Visible);
    EXPECT_EQ(c<QGroupBox>("GB_MBus")->height(), 26);

    for (const Group& g : groups) {
        // Expanding brings the first row back in every group.
        button((std::string("Btn_Expand_") + g.suffix).c_str())->click();
        EXPECT_TRUE(*g.expanded) << g.suffix;
        EXPECT_FALSE(g.first_row_label->isHidden()) << g.suffix;
        EXPECT_FALSE(g.first_row_field->isHidden()) << g.suffix;
    }
    // The BACnet/IP group hides its address row the same way.
    c<QComboBox>("CB_Type")->setCurrentIndex(0);
    button("Btn_Collapse_BACnet")->click();
    EXPECT_TRUE(c<QLabel>("L_IP")->isHidden());
    EXPECT_EQ(c<QGroupBox>("GB_BACnet")->height(), 26);
}

TEST_F(SetCommunicationTest, ShowsTheDocumentAndOkWritesItBackUnchanged) {
    ParGen p;
    // The leading zero must survive loading, display and saving, because the parts are kept as
    // text.
    p.BACnet_IP = {"010", "1", "2", "3"};
    p.BACnet_SM = {"255", "255", "254", "0"};
    p.BACnet_GAT = {"10", "0", "0", "254"};
    p.BACnet_EN_GAT = true;
    p.BACnet_PORT = "47809";
    p.BACnet_NAME_STA = "Plant Room";
    p.BACnet_DEV_IDE = "4711";
    p.BACnet_EN_BBMD = true;
    p.BACnet_EN_FDR = true; // out of sight, still kept
    p.BACnet_Type = gw::TypeMSTPEth2;
    // Index 8 is the last of the nine serial baud rates, shown as "76800"; M-Bus index 1 is shown
    // as "0x7X".
    p.BACnet_Ser_Baudrate = 8;
    p.BACnet_Ser_Parity = 1;
    p.BACnet_Ser_ID = "12";
    p.BACnet_Ser_NAME_STA = "MSTP Name";
    p.BACnet_Ser_Max_Master = "64";
    p.BACnet_Ser_Max_Info_Frames = "5";
    p.BACnet_Ser_DEV_IDE = "99";
    p.BACnet_Ser_Network = "7";
    p.BACnet_Desc_Chars_Limit = true;
    p.BACnet_Ser_Desc_Chars_Limit = true;
    p.Eth2_IP = {"172", "16", "0", "9"};
    p.Eth2_SM = {"255", "255", "0", "0"};
    p.Eth2_GAT = {"172", "16", "0", "1"};
    p.Eth2_EN_GAT = true;
    p.Meter_Baud = 6;
    p.Meter_Par = 1;
    p.Meter_Req_Delay = "60";
    p.Meter_NS_Error_Code = "254";
    p.Enable_Use_Fix_C_Field = true;
    p.Use_Fix_C_Field_Value = 1;
    p.Meter_Extention_TimeOut = "250";
    p.Reset_24H = true;
    write(p);
    // The file's bytes are kept so that saving an unchanged document can be checked to rewrite it
    // identically.
    const std::string before = gw::test::read_file(state.ParGenFile);

    w.on_show();
    // Loading a document into the controls does not count as an edit.
    EXPECT_FALSE(w.edited);
    EXPECT_EQ(w.values(), p);
    EXPECT_EQ(c<QLineEdit>("E_IP1")->text(), "010");
    EXPECT_EQ(c<QComboBox>("CB_Ser_Baudrate")->currentText(), "76800");
    EXPECT_EQ(c<QComboBox>("CB_Fix_C_Field_Value")->currentText(), "0x7X");
    EXPECT_TRUE(c<QCheckBox>("CB_EN_FDR")->isChecked());
    // "Accept FDR" lies below the bottom of its group.
    EXPECT_GE(c<QCheckBox>("CB_EN_FDR")->y(), c<QGroupBox>("GB_BACnet")->height());

    click("Btn_OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.shown.empty());
    // OK with no edits leaves the file byte for byte the same and asks nothing.
    EXPECT_EQ(gw::test::read_file(state.ParGenFile), before);
}

TEST_F(SetCommunicationTest, EditsAreWrittenAsTyped) {
    w.on_show();
    c<QLineEdit>("E_IP1")->setText("010");
    c<QLineEdit>("E_Port")->setText("0");
    c<QCheckBox>("CB_EN_BBMD")->setChecked(true);
    c<QCheckBox>("CB_Desc_Chars_Limit")->setChecked(true);
    c<QComboBox>("CB_Meter_Baud")->setCurrentIndex(5);
    // 864000 is the largest delay accepted; the validation test refuses 864001.
    c<QLineEdit>("E_Req_Delay")->setText("864000");
    EXPECT_TRUE(w.edited);
    click("Btn_OK");
    ASSERT_EQ(w.result(), QDialog::Accepted);

    // Apart from the edits, the new configuration saves as a default ParGen.
    ParGen expected;
    expected.BACnet_IP[0] = "010";
    expected.BACnet_PORT = "0";
    expected.BACnet_EN_BBMD = true;
    expected.BACnet_Desc_Chars_Limit = true;
    expected.BACnet_Ser_Desc_Chars_Limit = true; // one element, read into both boxes
    expected.Meter_Baud = 5;
    expected.Meter_Req_Delay = "864000";
    EXPECT_EQ(written(), expected);
    const std::string file = gw::test::read_file(state.ParGenFile);
    EXPECT_NE(file.find("<BACnet_IP1>010</BACnet_IP1>"), std::string::npos);
    // With type 0, no Eth2_ element is written at all.
    EXPECT_EQ(file.find("Eth2_"), std::string::npos);
}

TEST_F(SetCommunicationTest, ValidationShowsOneMessageAndWritesNothing) {
    struct Case {
        const char* what;
        int type;
        QLineEdit* field;
        const char* typed;
        int message; // 0: saved
    };
    const Case cases[] = {
        {"port 10000", 0, c<QLineEdit>("E_Port"), "10000", 218},
        {"port 47808", 0, c<QLineEdit>("E_Port"), "47808", 0},
        {"letters in an octet", 0, c<QLineEdit>("E_SM4"), "2a", 213},
        {"MS/TP leaves BACnet/IP unchecked", 1, c<QLineEdit>("E_IP1"), "999", 0},
        {"max master 0", 1, c<QLineEdit>("E_Ser_Max_Master"), "0", 1053},
        {"network 65535", 2, c<QLineEdit>("E_Ser_Network"), "65535", 1056},
        {"second interface", 2, c<QLineEdit>("E_Eth2_SM2"), "300", 1990},
        {"cyclic delay", 2, c<QLineEdit>("E_Req_Delay"), "864001", 241},
    };
    for (const Case& k : cases) {
        // Removing the file before each case lets fs::exists tell whether OK saved.
        fs::remove(state.ParGenFile);
        prompts.clear();
        // Clearing the result keeps an Accepted from an earlier case from hiding a refusal.
        w.setResult(0);
        w.on_show();
        c<QComboBox>("CB_Type")->setCurrentIndex(k.type);
        // Each case types one value into one field and expects either a save or exactly one error
        // naming that field's rule.
        k.field->setText(k.typed);
        click("Btn_OK");
        if (k.message == 0) {
            EXPECT_TRUE(prompts.shown.empty()) << k.what;
            EXPECT_EQ(w.result(), QDialog::Accepted) << k.what;
            EXPECT_TRUE(fs::exists(state.ParGenFile)) << k.what;
        } else {
            EXPECT_EQ(prompts.errors(), std::vector<std::string>{text(k.message)}) << k.what;
            EXPECT_EQ(w.result(), 0) << k.what;
            EXPECT_FALSE(fs::exists(state.ParGenFile)) << k.what;
            // A refusal leaves the window open with the typed text in place, and no file is
            // written.
            EXPECT_EQ(k.field->text(), k.typed) << k.what; // values stay as typed
        }
    }

    // 4800 baud is offered, and refused.
    prompts.clear();
    w.on_show();
    c<QComboBox>("CB_Type")->setCurrentIndex(1);
    // 4800 is in the list, and choosing it is refused at OK with entry 221.
    c<QComboBox>("CB_Ser_Baudrate")->setCurrentIndex(c<QComboBox>("CB_Ser_Baudrate")->findText("4800"));
    click("Btn_OK");
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{text(221)});
}

TEST_F(SetCommunicationTest, CancelAsksOnlyAfterChangesAndTheCloseBoxNever) {
    show();
    // With no edits, Cancel closes at once with Rejected.
    click("Btn_Cancel"); // right after showing: no question
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);

    show();
    c<QLineEdit>("E_Port")->setText("1234");
    // Answers are queued before the click; No keeps the window open with its edits.
    prompts.answers.push_back(gw::Answer::No);
    click("Btn_Cancel");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{text(267)});
    EXPECT_EQ(prompts.default_buttons(), std::vector<gw::Answer>{gw::Answer::No}); // Enter keeps the edits
    EXPECT_TRUE(w.isVisible());

    prompts.clear();
    prompts.answers.push_back(gw::Answer::Yes);
    // Escape asks the same question as Cancel; Yes discards the edits and closes.
    QTest::keyClick(&w, Qt::Key_Escape); // Escape is Cancel
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{text(267)});
    EXPECT_FALSE(w.isVisible());

    prompts.clear();
    show();
    c<QCheckBox>("CB_EN_GAT")->setChecked(true);
    // The close box closes without asking even after an edit, and nothing is written.
    w.close();
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(fs::exists(state.ParGenFile));
}

TEST_F(SetCommunicationTest, DotMovesThroughTheOctetsOfItsGroup) {
    show();
    w.activateWindow();
    // Key clicks reach the focused field only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    struct Step {
        QLineEdit* from;
        QLineEdit* to;
    };
    // The dot key moves to the next field in the same group box, from IP through mask to gateway,
    // and the last field keeps the focus.
    const Step steps[] = {
        {c<QLineEdit>("E_IP1"), c<QLineEdit>("E_IP2")},   {c<QLineEdit>("E_IP4"), c<QLineEdit>("E_SM1")},
        {c<QLineEdit>("E_SM4"), c<QLineEdit>("E_GAT1")},  {c<QLineEdit>("E_GAT3"), c<QLineEdit>("E_GAT4")},
        {c<QLineEdit>("E_GAT4"), c<QLineEdit>("E_GAT4")}, // the last field keeps the focus
    };
    for (const Step& s : steps) {
        s.from->setFocus();
        const QString before = s.from->text();
        QTest::keyClick(s.from, '.');
        // The dot itself is never inserted into the field.
        EXPECT_EQ(s.from->text(), before) << s.from->objectName().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), s.to) << s.from->objectName().toStdString();
    }
    // Other keys pass; validation catches letters.
    c<QLineEdit>("E_IP3")->setFocus();
    c<QLineEdit>("E_IP3")->clear();
    // Letters are not blocked while typing; OK refuses them later.
    QTest::keyClicks(c<QLineEdit>("E_IP3"), "1a");
    EXPECT_EQ(c<QLineEdit>("E_IP3")->text(), "1a");

    c<QComboBox>("CB_Type")->setCurrentIndex(2);
    c<QLineEdit>("E_Eth2_IP4")->setFocus();
    // The Ethernet group chains its own fields the same way, and the text already in the field is
    // left alone.
    QTest::keyClick(c<QLineEdit>("E_Eth2_IP4"), '.');
    EXPECT_EQ(QApplication::focusWidget(), c<QLineEdit>("E_Eth2_SM1"));
    EXPECT_EQ(c<QLineEdit>("E_Eth2_IP4")->text(), "10");
}

TEST_F(SetCommunicationTest, DeviceNamesTakeAtMost32And31CharactersButLongerStoredNamesStayWhole) {
    show();
    const QString forty(40, QChar('n'));
    c<QLineEdit>("E_Name_Sta")->clear();
    QTest::keyClicks(c<QLineEdit>("E_Name_Sta"), forty);
    // Typing is cut at 32 characters for the IP device name and 31 for the serial one, with case
    // kept as typed.
    EXPECT_EQ(c<QLineEdit>("E_Name_Sta")->text().size(), 32);
    c<QComboBox>("CB_Type")->setCurrentIndex(1);
    c<QLineEdit>("E_Ser_Name_Sta")->clear();
    QTest::keyClicks(c<QLineEdit>("E_Ser_Name_Sta"), "Mixed Case " + forty);
    EXPECT_EQ(c<QLineEdit>("E_Ser_Name_Sta")->text(), QString("Mixed Case " + forty).left(31));

    ParGen p;
    p.BACnet_NAME_STA = std::string(40, 'x');
    write(p);
    w.on_show();
    // A longer stored name is shown whole and saved back whole, so the limit applies only to
    // typing.
    EXPECT_EQ(c<QLineEdit>("E_Name_Sta")->text().size(), 40);
    click("Btn_OK");
    EXPECT_EQ(written().BACnet_NAME_STA, std::string(40, 'x'));
}

TEST_F(SetCommunicationTest, DocumentThatIsNotWellFormedIsReportedAndNotOverwritten) {
    const std::string broken = "<Par_Gen><BACnet_IP1>1</BACnet_IP2></Par_Gen>";
    gw::test::write_file(state.ParGenFile, broken);
    // A document that is not well formed gives one error naming ParGen.xml, the modal loop is
    // never entered, the result is Rejected, and the file is left as it was.
    EXPECT_EQ(gw::test::expect_no_modal([&] { return w.show_modal(); }), QDialog::Rejected);
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_NE(prompts.errors()[0].find("ParGen.xml"), std::string::npos) << prompts.errors()[0];
    EXPECT_EQ(gw::test::read_file(state.ParGenFile), broken);

    // Repaired, it opens again.
    fs::remove(state.ParGenFile);
    prompts.clear();
    // With the file gone, the window opens modally again; the callback cancels it from inside the
    // loop.
    EXPECT_EQ(
        gw::test::answer_modal([&] { return w.show_modal(); },
                               [](QWidget* modal) { control<QPushButton>(modal, "Btn_Cancel")->click(); }),
        QDialog::Rejected);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(SetCommunicationTest, FailedWriteIsReportedAndTheWindowStaysOpen) {
    show();
    // The write fails because the folder no longer exists.
    fs::remove_all(state.ProjectDir); // removed outside the program
    click("Btn_OK");
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_NE(prompts.errors()[0].find("ParGen.xml"), std::string::npos) << prompts.errors()[0];
    // The failure is reported once, naming ParGen.xml, and the window stays open so the edits are
    // not lost.
    EXPECT_TRUE(w.isVisible());
}

TEST_F(SetCommunicationTest, ActivationBringsAWindowAboveTheScreenDown) {
    show();
    // A window whose frame starts above the screen is moved down to frame top 0, and its x stays
    // as it was.
    w.move(40, -120);
    w.on_activate();
    EXPECT_EQ(w.frameGeometry().top(), 0);
    EXPECT_EQ(w.x(), 40);
    // A window already on the screen stays where it is.
    w.move(40, 30);
    w.on_activate();
    EXPECT_EQ(w.frameGeometry().top(), 30);
}

// The window grows with the variant: it moves up to stay on the screen, and where the screen is shorter than
// the window its content scrolls, OK and Cancel included.
TEST_F(SetCommunicationTest, GrowingKeepsTheWindowWhollyOnTheScreen) {
    show();
    const QRect area = w.screen()->availableGeometry();
    auto on_screen = [&] { return area.contains(w.frameGeometry()); };
    auto scroll_bar = [&] { return control<QScrollArea>(&w, "SB_Content")->verticalScrollBar(); };

    // The tallest variant next to the shortest: the screen the tests run on must lie between the two.
    c<QComboBox>("CB_Type")->setCurrentIndex(0);
    button("Btn_Collapse_MBus")->click();
    const int short_height = w.content_size().height();
    c<QComboBox>("CB_Type")->setCurrentIndex(2);
    button("Btn_Expand_MBus")->click();
    const int tall_height = w.content_size().height();
    // These checks abort the test when the screen is not taller than the short layout plus 100 and
    // shorter than the tall one, because the cases below need both.
    ASSERT_LT(short_height, area.height() - 100);
    ASSERT_GT(tall_height, area.height());

    // Grown near the bottom of the screen: moved up, whole, and not scrolled.
    c<QComboBox>("CB_Type")->setCurrentIndex(0);
    button("Btn_Collapse_MBus")->click();
    // Placed 10 above the bottom edge, so expanding M-Bus would run off the screen unless the
    // window moves up.
    w.move(area.left() + 20, area.bottom() - short_height - 10);
    button("Btn_Expand_MBus")->click();
    EXPECT_TRUE(on_screen());
    // Moved up rather than shrunk: full content size, same x.
    EXPECT_EQ(w.size(), w.content_size());
    EXPECT_EQ(w.x(), area.left() + 20);

    // Taller than the screen: as tall as the screen, a scroll bar beside the groups, and OK and Cancel in
    // sight at the foot of the window, below the groups, however far these are scrolled.
    c<QComboBox>("CB_Type")->setCurrentIndex(2);
    EXPECT_TRUE(on_screen());
    // The frame is clamped to the available height, and the width grows to make room for the
    // scroll bar.
    EXPECT_EQ(w.frameGeometry().height(), area.height());
    EXPECT_TRUE(scroll_bar()->isVisibleTo(&w));
    EXPECT_GE(w.width(), 312 + scroll_bar()->width());
    const QRect groups = control<QScrollArea>(&w, "SB_Content")->geometry();
    // The buttons stay outside the scroll area: for the first, middle and last scroll positions,
    // each lies inside the window and below the groups.
    for (int scrolled : {scroll_bar()->minimum(), scroll_bar()->maximum() / 2, scroll_bar()->maximum()}) {
        scroll_bar()->setValue(scrolled);
        for (const char* name : {"Btn_OK", "Btn_Cancel"}) {
            const QPushButton* b = c<QPushButton>(name);
            const QRect at(b->mapTo(&w, QPoint(0, 0)), b->size());
            EXPECT_TRUE(b->isVisibleTo(&w)) << name;
            EXPECT_TRUE(w.rect().contains(at)) << name << " at " << scrolled;
            EXPECT_GE(at.top(), groups.bottom() + 1) << name << " at " << scrolled;
        }
    }
    // The foot below the scroll area keeps its 13+41 height.
    EXPECT_EQ(w.height() - (groups.bottom() + 1), 13 + 41);

    // Back to a short variant: the whole window again, without a scroll bar.
    c<QComboBox>("CB_Type")->setCurrentIndex(0);
    // A short variant brings the window back to its full content size without a scroll bar.
    EXPECT_EQ(w.size(), w.content_size());
    EXPECT_FALSE(scroll_bar()->isVisibleTo(&w));
    EXPECT_TRUE(on_screen());
}

// The texts whose form matters beyond their index; that every text follows the language in use is
// checked over all windows at once.
TEST_F(SetCommunicationTest, TextsAndTheListsThatAreNotTranslated) {
    EXPECT_EQ(w.windowTitle(), "Set Communication");
    EXPECT_EQ(c<QLabel>("L_SW_Code")->text(), "CFG4011");
    EXPECT_EQ(c<QGroupBox>("GB_BACnet_Type")->title(), " BACnet Type ");
    // Compared exactly, including the line break inside the label.
    EXPECT_EQ(c<QLabel>("L_NS_Error_Code")->text(), "Node State value when slave device is not \npresent");
    EXPECT_EQ(c<QLabel>("L_Ext_TimeOut")->text(), "Extention TimeOut ms");

    // These item texts are the same in every language.
    EXPECT_EQ(c<QComboBox>("CB_Type")->itemText(2), "BACnet MS/TP (NEW K310)");
    EXPECT_EQ(c<QComboBox>("CB_Ser_Baudrate")->count(), 9);
    EXPECT_EQ(c<QComboBox>("CB_Ser_Baudrate")->itemText(8), "76800");
    EXPECT_EQ(c<QComboBox>("CB_Meter_Baud")->itemText(7), "38400");
    EXPECT_EQ(c<QComboBox>("CB_Meter_Par")->itemText(2), "EVEN");
}

// Start-up as the program does it; Set Communication opens the window on the open configuration.
TEST_F(SetCommunicationTest, MainWindowOpensItForTheOpenConfiguration) {
    gw::MainWindow main_window(ctx, home.path());
    // Dialogs are created and attached first, so the Set Communication window exists before any
    // project is open.
    main_window.attach(gw::create_dialogs(ctx, &main_window));
    ASSERT_NE(main_window.dialogs().ParGen, nullptr);
    // The project is opened before writing, so the document goes to the project the window will
    // read.
    state.open_project("Plant");
    ParGen p;
    p.BACnet_PORT = "47810";
    write(p);

    QString seen_port;
    // answer_modal clicks the main window's button, then reads the port inside the modal window
    // and cancels it.
    gw::test::answer_modal([&] { control<QPushButton>(&main_window, "Btn_Prm_Gen")->click(); },
                           [&](QWidget* modal) {
                               seen_port = control<QLineEdit>(modal, "E_Port")->text();
                               control<QPushButton>(modal, "Btn_Cancel")->click();
                           });
    // The window shows the document of the open project, and cancelling without edits asks
    // nothing.
    EXPECT_EQ(seen_port, "47810");
    EXPECT_TRUE(prompts.shown.empty());
}

} // namespace
