/*
 * Drives the main window through the fixture's recorders for state, prompts, opened links and
 * started programs. The tests cover layout and focus, texts from the language table, the guard for
 * an open configuration, New and Open, settings written at exit, the overwrite and network
 * questions, language change, the update timer, the link and the start of external programs. Tests
 * that need a settings file or project folder prepare it before start(), because start-up reads
 * them when the window is built.
 */
#include <filesystem>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "core/lang/language_file.hpp"
#include "core/settings/settings_file.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "support/result_checks.hpp"
#include "ui/project/new_project_dialog.hpp"
#include "ui/project/open_configuration_dialog.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::control;

// c, click and label reach the controls through w, so they work only after start() has created it.
struct MainWindowTest : gw::test::GuiFixture {
    std::unique_ptr<gw::MainWindow> w;

    // Start-up as the program does it: the main window first, then the modal windows.
    void start() {
        w = std::make_unique<gw::MainWindow>(ctx, home.path());
        // The dialogs are created with the finished main window and then attached to it, the same
        // order as at program start-up.
        w->attach(gw::create_dialogs(ctx, w.get()));
    }
    void write_settings_naming(const std::string& project) {
        gw::Settings s;
        s.ProjectName = project;
        // An ASSERT inside a helper ends only the helper, so a failed write still lets the calling
        // test go on.
        ASSERT_TRUE(gw::test::succeeded(gw::write_settings(home / "Gatewright.xml", s)));
    }
    // Reads the table currently loaded in state, so it follows a change of language.
    std::string text(int i) const { return state.LanguageTable[i]; }
    template <typename T> T* c(const char* name) const { return control<T>(w.get(), name); }
    void click(const char* name) const { c<QAbstractButton>(name)->click(); }
    std::string label(const char* name) const { return c<QLabel>(name)->text().toStdString(); }
};

TEST_F(MainWindowTest, LayoutForTheConverter) {
    start();
    EXPECT_EQ(w->size(), QSize(694, 484));
    EXPECT_TRUE(w->windowTitle().endsWith(" - Gatewright CFG4011 - M-Bus / BACnet "));

    struct Placed {
        const char* name;
        QRect geometry; // width/height 0: not checked
    };
    const Placed placed[] = {
        {"L_SW_Code", {16, 8, 0, 0}},
        {"L_SW_Desc", {16, 42, 0, 0}},
        {"L_Begin", {16, 84, 0, 0}},
        {"Shape2", {80, 70, 348, 36}},
        {"L_Name_Conf", {87, 75, 0, 0}},
        {"L_Name_Conf_L2", {87, 88, 0, 0}},
        {"Btn_Info", {516, 8, 50, 50}},
        {"Btn_Opz", {574, 8, 50, 50}},
        {"Btn_Close", {632, 8, 50, 50}},
        {"LL_Update", {208, 19, 0, 0}},
        {"Btn_ScanDecode", {516, 70, 166, 36}},
        {"L_Step_1", {16, 128, 0, 0}},
        {"L_Step_2", {16, 172, 0, 0}},
        {"L_Step_3", {16, 216, 0, 0}},
        {"L_Step_4", {16, 260, 0, 0}},
        {"L_Step_5", {16, 304, 0, 0}},
        {"Btn_New", {80, 112, 170, 36}},
        {"Btn_Open", {258, 112, 170, 36}},
        {"Btn_Prm_Gen", {80, 156, 170, 36}},
        {"Btn_MBus", {80, 200, 170, 36}},
        {"Btn_BACnet_BDT_Access", {80, 244, 170, 36}},
        {"Btn_BACnet_EDE_File", {80, 288, 170, 36}},
        {"Btn_CreateBin", {80, 332, 170, 36}},
        {"L_Norvex", {565, 304, 0, 0}},
        {"Shape1", {10, 383, 674, 1}},
    };
    for (const Placed& p : placed) {
        QWidget* c = control<QWidget>(w.get(), p.name);
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_EQ(c->pos(), p.geometry.topLeft()) << p.name;
        // A zero width marks a control whose position alone is checked; for example, L_SW_Code at
        // (16, 8) has no size checked.
        if (p.geometry.width() > 0) {
            EXPECT_EQ(c->size(), p.geometry.size()) << p.name;
        }
    }
    // LL_Update is placed above yet stays hidden at start.
    for (const char* hidden : {"L_Step_6", "L_Step_7", "L_Step_8", "L_Step_9", "LL_Update"})
        EXPECT_TRUE(control<QWidget>(w.get(), hidden)->isHidden()) << hidden;
    for (const char* shown : {"L_Step_1", "L_Step_5", "Btn_CreateBin", "Btn_ScanDecode"})
        EXPECT_FALSE(control<QWidget>(w.get(), shown)->isHidden()) << shown;
}

// Tab reaches the picture buttons, and the one that has the focus shows it: a ring in the highlight
// colour around its picture, drawn only while it has the focus.
TEST_F(MainWindowTest, ThePictureButtonWithTheKeyboardFocusShowsIt) {
    start();
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const QColor highlight = w->palette().color(QPalette::Highlight);
    // Counts how many of four edge midpoints of the 50 by 50 picture have the highlight colour.
    // The points 1 and 48 lie just inside each edge, so 4 means the whole ring is drawn and 0
    // means none of it.
    auto ring_shown = [&](const char* name) {
        const QImage picture = c<QToolButton>(name)->grab().toImage();
        // The middle of each edge; the picture itself keeps clear of them.
        const QPoint edges[] = {{1, 25}, {48, 25}, {25, 1}, {25, 48}};
        int ringed = 0;
        for (QPoint p : edges)
            ringed += picture.pixelColor(p) == highlight;
        return ringed;
    };
    for (const char* name : {"Btn_Info", "Btn_Opz", "Btn_Close"}) {
        // The focus is moved away first so that the button under test starts without it and the
        // zero count means something.
        c<QWidget>("Btn_New")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(ring_shown(name), 0) << name;
        c<QWidget>(name)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c<QWidget>(name)->hasFocus()) << name;
        EXPECT_EQ(ring_shown(name), 4) << name;
    }
    // Tab moves the focus from one to the next, and a click gives none.
    c<QWidget>("Btn_Info")->setFocus(Qt::TabFocusReason);
    // The focus moves from Btn_Info to Btn_Opz, so the tab order follows the row from left to
    // right.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(c<QWidget>("Btn_Opz")->hasFocus());
    // TabFocus alone means a mouse click gives the button no focus.
    EXPECT_EQ(c<QWidget>("Btn_Close")->focusPolicy(), Qt::TabFocus);
}

TEST_F(MainWindowTest, TextsFromTheLanguageTable) {
    start();
    EXPECT_EQ(label("L_SW_Code"), "CFG4011");
    EXPECT_EQ(label("L_SW_Desc"), "M-Bus / BACnet - Converter");
    EXPECT_EQ(label("L_Begin"), "Begin");
    EXPECT_EQ(label("L_Step_3"), "Step 3");
    EXPECT_EQ(c<QPushButton>("Btn_ScanDecode")->text(), "Scan && Decode"); // a button shows one ampersand
    // Compared with the table entry rather than a fixed English text.
    EXPECT_EQ(c<QPushButton>("Btn_BACnet_BDT_Access")->text().toStdString(), text(1919));
    EXPECT_EQ(c<QToolButton>("Btn_Close")->toolTip(), "Close Configurator");
    EXPECT_EQ(label("L_Name_Conf"), text(9));
    EXPECT_EQ(label("L_Name_Conf_L2"), text(10));
}

TEST_F(MainWindowTest, StepsNeedAnOpenConfiguration) {
    start();
    for (const char* step : {"Btn_Prm_Gen", "Btn_MBus", "Btn_BACnet_BDT_Access", "Btn_BACnet_EDE_File",
                             "Btn_ScanDecode", "Btn_CreateBin"}) {
        // Cleared on each pass so the texts hold only this click's message.
        prompts.clear();
        // The refusal must appear only as a prompt, and no modal window may open.
        gw::test::expect_no_modal([&] { click(step); });
        EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Error! Project not Valid"}) << step;
    }
}

TEST_F(MainWindowTest, NewConfigurationOpensIt) {
    start();
    // Opens the New dialog, types the name into it and confirms.
    gw::test::answer_modal([&] { click("Btn_New"); },
                           [](QWidget* modal) {
                               control<QLineEdit>(modal, "E_New_Proj")->setText("Plant 7");
                               control<QPushButton>(modal, "Btn_OK")->click();
                           });
    EXPECT_EQ(state.settings.ProjectName, "Plant 7");
    // New creates the project folder with its bin subfolder under PROJECTS.
    EXPECT_TRUE(fs::is_directory(state.ProjectsDir / "Plant 7" / "bin"));
    EXPECT_EQ(label("L_Name_Conf"), "Opened Configuration of the Converter : ");
    EXPECT_EQ(label("L_Name_Conf_L2"), "Plant 7");
}

TEST_F(MainWindowTest, OpenConfigurationOpensTheChoiceOrNothing) {
    fs::create_directories(state.ProjectsDir / "Plant");
    write_settings_naming("plant"); // stored in another letter case: not found on a case-sensitive disk
    start();
    const auto ok = [](QWidget* modal) { control<QPushButton>(modal, "Btn_OK")->click(); };
    const auto cancel = [](QWidget* modal) { control<QPushButton>(modal, "Btn_Cancel")->click(); };
    // With only "Plant" on disk, OK opens it under the folder's own spelling, which replaces the
    // stored "plant".
    gw::test::answer_modal([&] { click("Btn_Open"); }, ok);
    EXPECT_EQ(state.settings.ProjectName, "Plant");
    EXPECT_EQ(state.ProjectDir, state.ProjectsDir / "Plant");
    EXPECT_EQ(label("L_Name_Conf_L2"), "Plant");

    // Cancel changes nothing.
    gw::test::answer_modal([&] { click("Btn_Open"); }, cancel);
    EXPECT_EQ(state.settings.ProjectName, "Plant");

    // An empty PROJECTS and OK: no configuration open.
    fs::remove_all(state.ProjectsDir / "Plant");
    // With nothing left to choose, OK closes the configuration, and the labels return to texts 9
    // and 10.
    gw::test::answer_modal([&] { click("Btn_Open"); }, ok);
    EXPECT_FALSE(state.project_open());
    EXPECT_EQ(label("L_Name_Conf"), text(9));
    EXPECT_EQ(label("L_Name_Conf_L2"), text(10));
}

TEST_F(MainWindowTest, DeletedConfigurationAtStartIsWrittenBackAtExit) {
    // The settings name a project that has no folder under PROJECTS.
    write_settings_naming("Gone");
    start();
    EXPECT_FALSE(state.project_open());
    EXPECT_EQ(label("L_Name_Conf"), "None Configuration Opened ");
    EXPECT_EQ(label("L_Name_Conf_L2"), "Use Step1 to open or create new configuration");
    w->show();
    // Close hides the window, and the exit still writes the unopened name back unchanged.
    click("Btn_Close");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(gw::read_settings(home / "Gatewright.xml")->ProjectName, "Gone");
}

TEST_F(MainWindowTest, UnwritableSettingsAtExitAreReportedAndTheWindowStillCloses) {
    start();
    // A directory at the settings path makes the write at close fail, which must give exactly one
    // error naming the file while the window still hides.
    fs::create_directory(home / "Gatewright.xml"); // a directory in the way
    w->show();
    w->close();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_NE(prompts.errors()[0].find("Gatewright.xml"), std::string::npos);
}

TEST_F(MainWindowTest, EdeStepAsksBeforeOverwriting) {
    open_new_project("Plant");
    // Naming the project in the settings makes start() open it.
    write_settings_naming("Plant");
    start();
    const fs::path existing = state.ProjectDir / "objects.csv";
    gw::test::write_file(existing, "old");

    for (gw::Answer a : {gw::Answer::No, gw::Answer::Cancel}) {
        prompts.clear();
        // The queued answer to the file dialog; "objects" gains ".csv" and so matches the existing
        // file.
        prompts.files.push_back(state.ProjectDir / "objects"); // ".csv" appended: the existing file
        // The answer to the overwrite question (text 21). Neither No nor Cancel may touch the old
        // content.
        prompts.answers.push_back(a);
        click("Btn_BACnet_EDE_File");
        EXPECT_EQ(prompts.texts(), (std::vector<std::string>{gw::MainWindow::EdeFilter, text(21)}));
        EXPECT_EQ(prompts.default_buttons(), std::vector<gw::Answer>{gw::Answer::Cancel})
            << "Enter overwrites nothing";
        // The file dialog opens in the project folder.
        EXPECT_EQ(prompts.last_initial_dir, state.ProjectDir);
        EXPECT_EQ(gw::test::read_file(existing), "old");
    }

    // Cancelling the file dialog stops the step.
    prompts.clear();
    // An empty answer cancels the file dialog. Only the dialog itself is recorded, and no question
    // follows.
    prompts.files.push_back(std::nullopt);
    click("Btn_BACnet_EDE_File");
    EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(MainWindowTest, ScanAndDecodeAsksWhenTheNetworkExists) {
    open_new_project("Plant");
    write_settings_naming("Plant");
    start();
    // An existing M-Bus network file makes the step ask question 1278 before going on.
    gw::test::write_file(state.MBusFile, "<M-Bus_Network/>");
    prompts.answers.push_back(gw::Answer::No);
    click("Btn_ScanDecode");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{text(1278)});
    EXPECT_EQ(prompts.default_buttons(), std::vector<gw::Answer>{gw::Answer::No})
        << "Enter keeps the network";
}

TEST_F(MainWindowTest, ChangeOfLanguageKeepsTheConfigurationLabels) {
    start();
    // A language file of "STRn =text" lines with CRLF endings; only three entries are given.
    gw::test::write_file(state.LanguageDir / "Deutsch.lng",
                         "STR15 =Neue Konfiguration\r\nSTR9 =Keine\r\nSTR25 =Neue Konfiguration anlegen\r\n");
    state.settings.LanguageName = "Deutsch";
    state.settings.LanguageName =
        gw::load_language(state.LanguageTable, state.LanguageDir, state.settings.LanguageName).value();
    w->Change_Language();
    EXPECT_EQ(c<QPushButton>("Btn_New")->text(), "Neue Konfiguration");
    EXPECT_EQ(label("L_Name_Conf"), "None Configuration Opened "); // kept until the next New, Open or start
    // The owned dialogs take the new texts too, such as the title of New_Project.
    EXPECT_EQ(w->dialogs().New_Project->windowTitle(), "Neue Konfiguration anlegen");
}

TEST_F(MainWindowTest, LinksTimerAndExternalPrograms) {
    {
        gw::Settings s;
        s.EnableInternet = true;
        s.EnableUpdate = true;
        ASSERT_TRUE(gw::test::succeeded(gw::write_settings(home / "Gatewright.xml", s)));
    }
    start();
    EXPECT_TRUE(c<QTimer>("Timer_Update")->isActive());
    // The first check comes after one minute (60000 ms); once it has fired, the timer is
    // rescheduled for two hours (7200000 ms).
    EXPECT_EQ(c<QTimer>("Timer_Update")->interval(), 60000);
    w->update_timer_fired();
    EXPECT_EQ(c<QTimer>("Timer_Update")->interval(), 7200000);
    EXPECT_TRUE(c<QTimer>("Timer_Update")->isActive());
    state.settings.EnableUpdate = false;
    // set_update_timer reads the settings again, and with updates disabled it stops the timer.
    w->set_update_timer();
    EXPECT_FALSE(c<QTimer>("Timer_Update")->isActive());

    // Clicking the label opens exactly one link through the URL recorder.
    QTest::mouseClick(c<QLabel>("L_Norvex"), Qt::LeftButton);
    ASSERT_EQ(urls.opened.size(), 1u);
    EXPECT_TRUE(urls.opened[0].ends_with("/HOME/default.asp?frompg=CFG4011")) << urls.opened[0];

    // The C++ literal stands for the text \\.\COM3 FW. The parameters and the hidden flag must
    // reach the launcher unchanged.
    EXPECT_TRUE(w->Start_Program("/opt/updater.exe", "\\\\.\\COM3 FW", true).ok());
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].parameters, "\\\\.\\COM3 FW");
    EXPECT_TRUE(launcher.starts[0].hidden);
}

} // namespace
