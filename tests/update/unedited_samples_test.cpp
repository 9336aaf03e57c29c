// The shipped samples, opened and confirmed in every window without an edit, then built and exported as the
// user's steps do it: no document changes by a byte, the bank files are the golden ones and the EDE file is
// the one the command line exports.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "main_window_with_fake_updates.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "ui/project/open_configuration_dialog.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::answer_modal;
using gw::test::control;
using gw::test::read_file;

const fs::path Examples = GW_EXAMPLES_DIR;
const char* const Documents[] = {"ParGen.xml", "M_Bus.xml", "BACnet_BDT.xml"};

// The EDE file with its time of writing left out.
std::string without_timestamp(const std::string& ede) {
    static const std::regex timestamp("TIMESTAMP_OF_LAST_CHANGE;[^\r\n]*");
    EXPECT_TRUE(std::regex_search(ede, timestamp));
    return std::regex_replace(ede, timestamp, "TIMESTAMP_OF_LAST_CHANGE;");
}

struct UneditedSamples : gw::test::GuiFixture,
                         gw::test::MainWindowWithFakeUpdates,
                         ::testing::WithParamInterface<const char*> {

    fs::path project() const { return state.ProjectsDir / GetParam(); }

    std::map<std::string, std::string> documents() const {
        std::map<std::string, std::string> out;
        for (const char* d : Documents)
            out[d] = read_file(project() / d);
        return out;
    }

    // Presses the main window's step button `name`; `act` gets the modal window it opens.
    void step(const char* name, std::function<void(QWidget*)> act) {
        answer_modal([&] { button(name)->click(); }, std::move(act));
    }
    QAbstractButton* button(const char* name) const { return control<QAbstractButton>(w.get(), name); }
    static void press(QWidget* modal, const char* name) { control<QPushButton>(modal, name)->click(); }
};

TEST_P(UneditedSamples, EveryStepLeavesEveryByteAsItWas) {
    const std::string sample = GetParam();
    fs::create_directories(project());
    fs::copy(Examples / sample, project(), fs::copy_options::recursive);
    for (const auto& bank : fs::directory_iterator(project() / "bin"))
        fs::remove(bank.path());
    const auto before = documents();

    create(ctx, home.path());

    step("Btn_Open", [&](QWidget* m) {
        auto* list = control<QListWidget>(m, "ListBox1");
        list->setCurrentItem(list->findItems(QString::fromStdString(sample), Qt::MatchExactly).value(0));
        press(m, "Btn_OK");
    });
    ASSERT_EQ(state.ProjectDir, project());

    step("Btn_Prm_Gen", [](QWidget* m) { press(m, "Btn_OK"); });
    step("Btn_MBus", [](QWidget* m) { press(m, "Btn_OK"); });
    EXPECT_TRUE(prompts.shown.empty()) << prompts.texts().front();
    EXPECT_EQ(documents(), before);

    // sample-ip holds an invalid address in its third BDT row on purpose: OK is refused and nothing written.
    int bdt_result = -1;
    step("Btn_BACnet_BDT_Access", [&](QWidget* m) {
        press(m, "Btn_OK");
        if (m->isVisible()) press(m, "Btn_Cancel");
        bdt_result = static_cast<QDialog*>(m)->result();
    });
    if (sample == "sample-ip") {
        EXPECT_EQ(prompts.errors(),
                  std::vector<std::string>{"Error row 3!! IP Address must be a valid TCP IP "
                                           "Address (Ex. 192.168.1.125)"});
        EXPECT_EQ(bdt_result, QDialog::Rejected);
    } else {
        EXPECT_TRUE(prompts.shown.empty()) << prompts.texts().front();
        EXPECT_EQ(bdt_result, QDialog::Accepted);
    }
    EXPECT_EQ(documents(), before);

    prompts.clear();
    button("Btn_CreateBin")->click();
    if (sample == "sample-ip") { // its deliberate faults, told before the build goes on
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].kind, gw::test::ScriptedPrompts::Kind::Information);
        EXPECT_EQ(prompts.shown[0].text.rfind("The check of the configuration found:\n", 0), 0u);
    } else {
        EXPECT_TRUE(prompts.shown.empty()) << prompts.texts().front();
    }
    EXPECT_EQ(tcp->shown, 1); // both samples are updated over Ethernet
    EXPECT_EQ(serial->shown, 0);
    const auto names_in = [](const fs::path& dir) {
        std::set<std::string> names;
        for (const auto& f : fs::directory_iterator(dir))
            names.insert(f.path().filename().string());
        return names;
    };
    EXPECT_EQ(names_in(project() / "bin"), names_in(Examples / sample / "bin"));
    for (const std::string& bank : names_in(Examples / sample / "bin"))
        EXPECT_EQ(read_file(project() / "bin" / bank), read_file(Examples / sample / "bin" / bank)) << bank;

    prompts.clear();
    prompts.files.push_back(home / "window.csv");
    button("Btn_BACnet_EDE_File")->click();
    EXPECT_TRUE(prompts.shown.size() == 1 &&
                prompts.shown[0].kind == gw::test::ScriptedPrompts::Kind::SaveFile);
    const std::string command = std::string("'") + GW_CLI_PATH + "' ede '" + project().string() + "' '" +
                                (home / "cli.csv").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_EQ(without_timestamp(read_file(home / "window.csv")),
              without_timestamp(read_file(home / "cli.csv")));

    EXPECT_EQ(documents(), before);
}

INSTANTIATE_TEST_SUITE_P(Examples, UneditedSamples, ::testing::Values("sample-ip", "sample-mstp"));

} // namespace
