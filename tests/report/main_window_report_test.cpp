// The main window's Report...: the commissioning report as HTML or PDF.
#include <QPushButton>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "core/report/report_file.hpp"
#include "core/settings/settings_file.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "support/result_checks.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::control;
using gw::test::read_file;

// A path set by the build, pointing at the example configurations.
const fs::path Examples = GW_EXAMPLES_DIR;

// start prepares the files and then builds the window, so the window is made with whatever
// settings and project already exist in home.
struct MainWindowReportTest : gw::test::GuiFixture {
    std::unique_ptr<gw::MainWindow> w;

    void start(bool with_project) {
        if (with_project) {
            // Opens a new project "Plant", writes settings naming it to Gatewright.xml, and copies
            // the sample-mstp example over the project directory so its documents are readable.
            open_new_project("Plant");
            gw::Settings settings;
            settings.ProjectName = "Plant";
            EXPECT_TRUE(gw::test::succeeded(gw::write_settings(home / "Gatewright.xml", settings)));
            fs::copy(Examples / "sample-mstp", state.ProjectDir,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        w = std::make_unique<gw::MainWindow>(ctx, home.path());
        w->attach(gw::create_dialogs(ctx, w.get()));
    }
    // Queues the path the save prompt will return and the answers for any later questions, then
    // clicks Report.
    void report_to(const fs::path& chosen, std::initializer_list<gw::Answer> answers = {}) {
        prompts.clear();
        prompts.files.push_back(chosen);
        prompts.answers.assign(answers.begin(), answers.end());
        control<QPushButton>(w.get(), "Btn_Report")->click();
    }
};

TEST_F(MainWindowReportTest, WritesHtmlOrPdfByTheChosenName) {
    start(true);
    // The button's caption is LanguageTable entry 2580.
    EXPECT_EQ(control<QPushButton>(w.get(), "Btn_Report")->text().toStdString(), state.LanguageTable[2580]);
    const struct {
        const char* chosen;
        const char* written;
        const char* starts;
    } cases[] = {{"handover", "handover.html", "<!DOCTYPE html>"},
                 {"handover.HTM", "handover.HTM", "<!DOCTYPE html>"},
                 {"handover.pdf", "handover.pdf", "%PDF-"}};
    for (const auto& c : cases) {
        report_to(state.ProjectDir / c.chosen);
        // The first recorded text is the report's file filter, and the save prompt starts in the
        // project directory.
        EXPECT_EQ(prompts.texts().at(0), gw::report::ReportFileFilter);
        EXPECT_EQ(prompts.last_initial_dir, state.ProjectDir);
        EXPECT_EQ(prompts.errors(), std::vector<std::string>{}) << c.chosen;
        ASSERT_TRUE(fs::exists(state.ProjectDir / c.written)) << c.chosen;
        EXPECT_EQ(read_file(state.ProjectDir / c.written).rfind(c.starts, 0), 0u) << c.chosen;
    }
    EXPECT_NE(read_file(state.ProjectDir / "handover.html").find("<td>Plant</td>"), std::string::npos);

    // An existing file is replaced only on Yes.
    gw::test::write_file(state.ProjectDir / "old.pdf", "old");
    // The answer to the replace question: No leaves the old content, Yes writes a new PDF.
    report_to(state.ProjectDir / "old.pdf", {gw::Answer::No});
    EXPECT_EQ(read_file(state.ProjectDir / "old.pdf"), "old");
    report_to(state.ProjectDir / "old.pdf", {gw::Answer::Yes});
    EXPECT_EQ(read_file(state.ProjectDir / "old.pdf").rfind("%PDF-", 0), 0u);
}

TEST_F(MainWindowReportTest, NeedsAConfigurationAndReadableDocuments) {
    start(false);
    // With no configuration open, Report shows text 18 and writes nothing.
    report_to(home / "r.html");
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{state.LanguageTable[18]});
    EXPECT_FALSE(fs::exists(home / "r.html"));

    // The first window is destroyed before start builds a new one.
    w.reset();
    start(true);
    // A broken M_Bus.xml gives exactly one error, naming that file, and no report is written.
    gw::test::write_file(state.MBusFile, "<M-Bus_Network><Nodo>");
    report_to(state.ProjectDir / "r.html");
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_NE(prompts.errors()[0].find("M_Bus.xml"), std::string::npos);
    EXPECT_FALSE(fs::exists(state.ProjectDir / "r.html"));
}

} // namespace
