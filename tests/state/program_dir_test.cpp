/*
 * Tests how choose_program_dir picks the program directory from a fake machine's folders and
 * environment, and how prepare_program_dir then creates it. Each test builds a Machine under a
 * temporary folder and fills ProgramDirInputs with paths inside it. It then checks the choice's
 * dir, source and problem. The preparing tests call prepare_program_dir on a choice and check
 * three things: which sample language files land in the chosen folder, that a second call keeps
 * the user's edits and deletions, and that a file blocking the path fails with that path in the
 * message.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/state/program_dir.hpp"
#include "support/result_checks.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::ProgramDirSource;
using gw::test::read_file;
using gw::test::TempDir;
using gw::test::write_file;

// A machine in a folder: a checkout's build/bin, and programs installed under /usr and /opt/x, each
// writable (as /usr/bin is to root).
struct Machine {
    // The machine's folders are made under this temporary folder, so every absolute path the tests
    // hand over lies inside it.
    TempDir root;
    // Only /usr and /opt/x get a share/gatewright folder beside their bin; the checkout has none,
    // which is what sets it apart as not installed.
    Machine() {
        for (const char* dir :
             {"src/gatewright/build/bin", "usr/bin", "usr/share/gatewright/examples/LANGUAGE", "opt/x/bin",
              "opt/x/share/gatewright", "home/ann"})
            fs::create_directories(root / dir);
    }
    // The absolute path as a string, for the inputs that take text: at("home/ann") gives
    // "<root>/home/ann".
    std::string at(const std::string& relative) const { return (root.path() / relative).string(); }
};

// One table of inputs and expected choices; read together, the cases show the order of precedence
// the chooser keeps.
TEST(ProgramDir, ChoiceByPlaceAndEnvironment) {
    Machine m;
    struct Case {
        const char* what;
        std::string exe, option, variable, xdg, home;
        // Compared as m.root / dir, so "mine" expects "<root>/mine" even when the input was
        // "mine/" or "home/../mine".
        std::string dir; // expected, relative to the machine's root
        ProgramDirSource source;
    };
    // No share/gatewright lies beside this bin, so without --home or GATEWRIGHT_HOME the
    // executable's own folder is chosen, whatever XDG_DATA_HOME says.
    const std::string checkout = "src/gatewright/build/bin";
    // Expected order: --home, then GATEWRIGHT_HOME, then a checkout's own folder, then an absolute
    // XDG_DATA_HOME plus gatewright, then HOME/.local/share/gatewright; a relative XDG_DATA_HOME
    // counts as unset, while a relative --home or GATEWRIGHT_HOME is taken against working_dir.
    const std::vector<Case> cases = {
        {"checkout", checkout, "", "", "", m.at("home/ann"), checkout, ProgramDirSource::ExecutableDir},
        {"checkout with XDG_DATA_HOME", checkout, "", "", m.at("xdg"), m.at("home/ann"), checkout,
         ProgramDirSource::ExecutableDir},
        {"/usr, no XDG_DATA_HOME", "usr/bin", "", "", "", m.at("home/ann"),
         "home/ann/.local/share/gatewright", ProgramDirSource::UserDataFolder},
        {"/usr, XDG_DATA_HOME", "usr/bin", "", "", m.at("xdg"), m.at("home/ann"), "xdg/gatewright",
         ProgramDirSource::UserDataFolder},
        {"/usr, relative XDG_DATA_HOME is ignored", "usr/bin", "", "", "xdg", m.at("home/ann"),
         "home/ann/.local/share/gatewright", ProgramDirSource::UserDataFolder},
        {"/usr, XDG_DATA_HOME with a trailing slash", "usr/bin", "", "", m.at("xdg/"), m.at("home/ann"),
         "xdg/gatewright", ProgramDirSource::UserDataFolder},
        {"/opt/x", "opt/x/bin", "", "", "", m.at("home/ann"), "home/ann/.local/share/gatewright",
         ProgramDirSource::UserDataFolder},
        {"--home wins over all", "usr/bin", m.at("mine"), m.at("env"), m.at("xdg"), m.at("home/ann"), "mine",
         ProgramDirSource::HomeOption},
        {"--home in a checkout", checkout, m.at("mine/"), "", "", "", "mine", ProgramDirSource::HomeOption},
        {"relative --home", "usr/bin", "home/../mine", "", "", m.at("home/ann"), "mine",
         ProgramDirSource::HomeOption},
        {"GATEWRIGHT_HOME over the data folder", "usr/bin", "", m.at("env"), m.at("xdg"), m.at("home/ann"),
         "env", ProgramDirSource::HomeVariable},
        {"GATEWRIGHT_HOME in a checkout", checkout, "", "env", "", "", "env", ProgramDirSource::HomeVariable},
    };
    // working_dir is the machine's root, so relative values such as "env" or "home/../mine"
    // resolve inside it.
    for (const Case& c : cases) {
        gw::ProgramDirInputs in;
        in.executable_dir = m.root / c.exe;
        in.home_option = c.option;
        in.home_variable = c.variable;
        in.xdg_data_home = c.xdg;
        in.user_home = c.home;
        in.working_dir = m.root.path();
        const gw::ProgramDirChoice choice = gw::choose_program_dir(in);
        // The case's name goes with each failure, as one test covers the whole table.
        EXPECT_EQ(choice.dir, m.root / c.dir) << c.what;
        EXPECT_EQ(choice.source, c.source) << c.what;
        EXPECT_TRUE(choice.problem.empty()) << c.what;
    }
}

// installed_shared_data gives <bin>/../share/gatewright when that is a directory, and an empty
// path otherwise.
TEST(ProgramDir, InstalledIsToldByTheSharedDataBesideBin) {
    Machine m;
    EXPECT_EQ(gw::installed_shared_data(m.root / "usr/bin"), m.root / "usr/share/gatewright");
    // A trailing slash on the bin folder still yields the same shared folder.
    EXPECT_EQ(gw::installed_shared_data(m.root / "usr/bin/"), m.root / "usr/share/gatewright");
    EXPECT_EQ(gw::installed_shared_data(m.root / "opt/x/bin"), m.root / "opt/x/share/gatewright");
    // The checkout has no shared data beside its bin, so it counts as not installed.
    EXPECT_EQ(gw::installed_shared_data(m.root / "src/gatewright/build/bin"), fs::path());
    // A file of that name is no shared data.
    write_file(m.root / "src/gatewright/build/share/gatewright", "");
    // The same name as a regular file still gives an empty path: only a directory counts.
    EXPECT_EQ(gw::installed_shared_data(m.root / "src/gatewright/build/bin"), fs::path());
}

// An installed program with neither XDG_DATA_HOME nor an absolute HOME has nowhere to put its
// data; the choice then has an empty dir and a problem naming HOME.
TEST(ProgramDir, InstalledWithoutAUsableHomeNamesTheProblem) {
    Machine m;
    for (const std::string home : {"", "relative/home"}) {
        gw::ProgramDirInputs in;
        in.executable_dir = m.root / "usr/bin";
        in.user_home = home;
        in.working_dir = m.root.path();
        const gw::ProgramDirChoice choice = gw::choose_program_dir(in);
        EXPECT_TRUE(choice.dir.empty()) << home;
        EXPECT_NE(choice.problem.find("HOME"), std::string::npos) << home;
    }
}

// Installed under /usr with only HOME set, which chooses <root>/home/ann/.local/share/gatewright
// as in the table above.
gw::ProgramDirChoice user_data_choice(const Machine& m) {
    gw::ProgramDirInputs in;
    in.executable_dir = m.root / "usr/bin";
    in.user_home = m.at("home/ann");
    return gw::choose_program_dir(in);
}

// On first start the .lng files of the shared examples are copied into the data folder's LANGUAGE,
// but the flags subfolder is not.
TEST(ProgramDir, FirstStartCopiesTheSampleLanguagesOnce) {
    Machine m;
    const fs::path samples = m.root / "usr/share/gatewright/examples/LANGUAGE";
    write_file(samples / "Italiano.lng", "italian");
    write_file(samples / "Deutsch.lng", "german");
    fs::create_directories(samples / "flags");

    const gw::ProgramDirChoice choice = user_data_choice(m);
    ASSERT_TRUE(gw::test::succeeded(gw::prepare_program_dir(choice)));
    EXPECT_EQ(read_file(choice.dir / "LANGUAGE/Italiano.lng"), "italian");
    EXPECT_EQ(read_file(choice.dir / "LANGUAGE/Deutsch.lng"), "german");
    EXPECT_FALSE(fs::exists(choice.dir / "LANGUAGE/flags"));

    // The user's own changes stay: an edited sample is not replaced, a deleted one does not come back.
    write_file(choice.dir / "LANGUAGE/Italiano.lng", "edited");
    fs::remove(choice.dir / "LANGUAGE/Deutsch.lng");
    // A second prepare must neither overwrite the edited file nor bring back the deleted one.
    ASSERT_TRUE(gw::test::succeeded(gw::prepare_program_dir(choice)));
    EXPECT_EQ(read_file(choice.dir / "LANGUAGE/Italiano.lng"), "edited");
    EXPECT_FALSE(fs::exists(choice.dir / "LANGUAGE/Deutsch.lng"));
}

// A LANGUAGE file already in the data folder wins over the shared sample of the same name.
TEST(ProgramDir, ADataFolderMadeByTheUserKeepsItsLanguages) {
    Machine m;
    write_file(m.root / "usr/share/gatewright/examples/LANGUAGE/Italiano.lng", "sample");
    const gw::ProgramDirChoice choice = user_data_choice(m);
    write_file(choice.dir / "LANGUAGE/Italiano.lng", "mine");
    ASSERT_TRUE(gw::test::succeeded(gw::prepare_program_dir(choice)));
    EXPECT_EQ(read_file(choice.dir / "LANGUAGE/Italiano.lng"), "mine");

    // A data folder holding only the updaters still gets the samples at its first start.
    Machine m2;
    write_file(m2.root / "usr/share/gatewright/examples/LANGUAGE/Italiano.lng", "sample");
    const gw::ProgramDirChoice choice2 = user_data_choice(m2);
    write_file(choice2.dir / "Ethernet_Update.exe", "updater");
    ASSERT_TRUE(gw::test::succeeded(gw::prepare_program_dir(choice2)));
    EXPECT_EQ(read_file(choice2.dir / "LANGUAGE/Italiano.lng"), "sample");
    EXPECT_EQ(read_file(choice2.dir / "Ethernet_Update.exe"), "updater");
}

// With --home, prepare creates the folder and its missing parents but copies no samples into it.
TEST(ProgramDir, AFolderNamedByTheUserIsCreatedWithoutSamples) {
    Machine m;
    write_file(m.root / "usr/share/gatewright/examples/LANGUAGE/Italiano.lng", "sample");
    gw::ProgramDirInputs in;
    in.executable_dir = m.root / "usr/bin";
    in.home_option = m.at("deep/new/home");
    const gw::ProgramDirChoice choice = gw::choose_program_dir(in);
    ASSERT_TRUE(gw::test::succeeded(gw::prepare_program_dir(choice)));
    EXPECT_TRUE(fs::is_directory(m.root / "deep/new/home"));
    EXPECT_FALSE(fs::exists(m.root / "deep/new/home/LANGUAGE"));
}

// A regular file at .local/share stops the data folder from being created; the failure must name
// the full path it wanted.
TEST(ProgramDir, AFileInTheWayIsReported) {
    Machine m;
    write_file(m.root / "home/ann/.local/share", "a file");
    const gw::Status s = gw::prepare_program_dir(user_data_choice(m));
    ASSERT_TRUE(s.failed());
    EXPECT_NE(s.message().find((m.root / "home/ann/.local/share/gatewright").string()), std::string::npos)
        << s.message();
}

} // namespace
