// The main window's two BACnet steps: the EDE file and Set BDT Access.
#include <regex>

#include <QPushButton>
#include <QTableWidget>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "ui/bacnet/bdt_window.hpp"
#include "core/settings/settings_file.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "support/result_checks.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::control;
using gw::test::read_file;

// Each test opens a new project "Plant" and writes settings naming it. It builds the main window
// with its dialogs attached, then copies the boiler fixtures to the project's ParGen and M_Bus
// paths so the EDE step has input.
struct MainWindowBacnetTest : gw::test::GuiFixture {
    std::unique_ptr<gw::MainWindow> w;

    MainWindowBacnetTest() {
        open_new_project("Plant");
        gw::Settings s;
        s.ProjectName = "Plant";
        EXPECT_TRUE(gw::test::succeeded(gw::write_settings(home / "Gatewright.xml", s)));
        w = std::make_unique<gw::MainWindow>(ctx, home.path());
        w->attach(gw::create_dialogs(ctx, w.get()));
        fs::copy(gw::test::fixture("bacnet/boiler_energy/ParGen.xml"), state.ParGenFile);
        fs::copy(gw::test::fixture("bacnet/boiler_energy/M_Bus.xml"), state.MBusFile);
    }
    // Returns entry i of the loaded language table, so expected prompts can be matched by their
    // text.
    std::string text(int i) const { return state.LanguageTable[i]; }

    // Runs the EDE step choosing `chosen` in the file dialog, with the answers to the overwrite question.
    void export_to(const fs::path& chosen, std::initializer_list<gw::Answer> answers = {}) {
        // Clearing first means texts() and errors() show only what this click caused; the queued
        // file answers the save dialog and the answers reply to any later question.
        prompts.clear();
        prompts.files.push_back(chosen);
        prompts.answers.assign(answers.begin(), answers.end());
        control<QPushButton>(w.get(), "Btn_BACnet_EDE_File")->click();
    }
};

// Checks the shape of the file: the three header lines with the project name and a timestamp
// pattern, and the Energy row somewhere among any other CRLF-ended lines. Any maker host is
// accepted.
bool is_ede_file(const std::string& text) {
    static const std::regex shape(
        "PROJECT_NAME; [^\r\n]*-GW4011-Plant;;;;;;\r\n"
        "VERSION_OF_REFERENCEFILE;1\\.0;;;;;;\r\n"
        "TIMESTAMP_OF_LAST_CHANGE;\\d\\d:\\d\\d:\\d\\d \\d\\d/\\d\\d/\\d{4};;;;;;\r\n"
        "(?:[^\r\n]*\r\n)*1000_P-5_Energy_0;1000;Energy;0;0;Energy;18;\r\n(?:[^\r\n]*\r\n)*");
    return std::regex_match(text, shape);
}

// ".csv" is added unless the chosen name already ends in it, in any letter case, so "objects.txt"
// becomes "objects.txt.csv". The only prompt is the file dialog with the EDE filter, opened in the
// project directory.
TEST_F(MainWindowBacnetTest, EdeStepWritesUnderTheRuledName) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"objects", "objects.csv"},
                 {"objects.txt", "objects.txt.csv"},
                 {"UPPER.CSV", "UPPER.CSV"},
                 {"mixed.Csv", "mixed.Csv"}};
    for (const auto& c : cases) {
        export_to(state.ProjectDir / c.chosen);
        EXPECT_EQ(prompts.texts(), std::vector<std::string>{gw::MainWindow::EdeFilter}) << c.chosen;
        EXPECT_EQ(prompts.last_initial_dir, state.ProjectDir);
        ASSERT_TRUE(fs::exists(state.ProjectDir / c.written)) << c.chosen;
        EXPECT_TRUE(is_ede_file(read_file(state.ProjectDir / c.written))) << c.chosen;
    }
    // Appending the extension means the name exactly as chosen is never created.
    EXPECT_FALSE(fs::exists(state.ProjectDir / "objects.txt"));
}

// An existing target raises language text 21. Both No and Cancel leave the file untouched, and
// only Yes replaces it.
TEST_F(MainWindowBacnetTest, EdeStepOverwritesOnlyOnYes) {
    const fs::path file = state.ProjectDir / "objects.csv";
    gw::test::write_file(file, "old");
    for (gw::Answer a : {gw::Answer::No, gw::Answer::Cancel}) {
        export_to(file, {a});
        EXPECT_EQ(prompts.texts(), (std::vector<std::string>{gw::MainWindow::EdeFilter, text(21)}));
        EXPECT_EQ(read_file(file), "old");
    }
    export_to(file, {gw::Answer::Yes});
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{gw::MainWindow::EdeFilter, text(21)}));
    EXPECT_TRUE(is_ede_file(read_file(file)));
}

// Each failure shows exactly one error naming the file that stopped it; a broken network document
// leaves no output behind.
TEST_F(MainWindowBacnetTest, EdeStepReportsWhatStopsIt) {
    export_to(state.ProjectDir / "no-such-dir" / "objects.csv");
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_NE(prompts.errors()[0].find("objects.csv"), std::string::npos);

    gw::test::write_file(state.MBusFile, "<M-Bus_Network><Nodo>");
    export_to(state.ProjectDir / "objects.csv");
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_NE(prompts.errors()[0].find("M_Bus.xml"), std::string::npos);
    EXPECT_FALSE(fs::exists(state.ProjectDir / "objects.csv"));
}

// The BDT window comes from create_dialogs and opens modally; the handler reads its ACG table size
// and cancels. No other prompt appears, and no BDT file is written.
TEST_F(MainWindowBacnetTest, SetBdtAccessOpensTheTableWindow) {
    ASSERT_NE(w->dialogs().BACnet_BDT, nullptr);
    QWidget* shown = nullptr;
    int rows = 0;
    gw::test::answer_modal([&] { control<QPushButton>(w.get(), "Btn_BACnet_BDT_Access")->click(); },
                           [&](QWidget* m) {
                               shown = m;
                               rows = control<QTableWidget>(m, "ACG")->rowCount();
                               control<QPushButton>(m, "Btn_Cancel")->click();
                           });
    EXPECT_EQ(shown, w->dialogs().BACnet_BDT);
    EXPECT_NE(dynamic_cast<gw::BdtWindow*>(shown), nullptr);
    EXPECT_EQ(rows, 10);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(fs::exists(state.BdtFile)); // cancelled: nothing written
}

} // namespace
