// The launcher of the updaters, with a stand-in program that records what it was given and when it ended
// in marker files: what the launcher did is read from the markers, never from a clock.
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/qt/qt_program_launcher.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

struct ProgramLauncher : ::testing::Test {
    gw::test::TempDir dir;
    fs::path program = dir / "Updater.exe";
    gw::QtProgramLauncher launcher;

    // Writes its arguments, one a line, to args.txt; once "release" exists (at the latest after a
    // minute), and a pause later, it writes finished.txt and ends.
    ProgramLauncher() {
        gw::test::write_file(program, "#!/bin/sh\n"
                                      "dir=$(dirname \"$0\")\n"
                                      "printf '%s\\n' \"$@\" > \"$dir/args.txt\"\n"
                                      "i=0\n"
                                      "while [ ! -e \"$dir/release\" ] && [ $i -lt 6000 ]; do\n"
                                      "  sleep 0.01; i=$((i + 1))\n"
                                      "done\n"
                                      "sleep 0.3\n"
                                      "echo finished > \"$dir/finished.txt\"\n");
        fs::permissions(program, fs::perms::owner_all);
    }
    void release() const { gw::test::write_file(dir / "release", ""); }
    bool finished() const { return fs::exists(dir / "finished.txt"); }
};

// The parameters are one command-line text: double quotes group, and nothing else is interpreted.
TEST_F(ProgramLauncher, WaitsForTheEndAndPassesTheParametersAsArguments) {
    release();
    const gw::Status started =
        launcher.start(program, R"(\\.\COM3 "C:\Program Files\bank 1.bin" FW;$HOME 'q' `id`)", true, 60000);
    EXPECT_TRUE(started.ok()) << started.message();
    EXPECT_TRUE(finished()) << "start returned before the program ended";
    EXPECT_EQ(gw::test::read_file(dir / "args.txt"),
              "\\\\.\\COM3\nC:\\Program Files\\bank 1.bin\nFW;$HOME\n'q'\n`id`\n");
}

// A program still running when the wait is over is neither waited for any longer nor ended.
TEST_F(ProgramLauncher, LeavesAProgramRunningAfterTheWait) {
    const gw::Status started = launcher.start(program, "", true, 200);
    EXPECT_TRUE(started.ok()) << started.message();
    EXPECT_FALSE(finished()) << "start waited until the program ended";

    release();
    for (int i = 0; i < 6000 && !finished(); ++i) // a bound on a hang, not a measure
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(finished()) << "the program was ended";
}

TEST_F(ProgramLauncher, AProgramThatCannotStartIsReportedByItsPath) {
    EXPECT_EQ(launcher.start(dir / "Ethernet_Update.exe", "", false, 1000).message(),
              "Cannot start \"" + (dir / "Ethernet_Update.exe").string() + "\": the program does not exist.");
    EXPECT_EQ(launcher.start(dir.path(), "", false, 1000).message(),
              "Cannot start \"" + dir.path().string() + "\": the program does not exist.");

    // Present but not runnable, as a copied Windows program would be here.
    gw::test::write_file(dir / "Ser_4011_Update.exe", "MZ");
    fs::permissions(dir / "Ser_4011_Update.exe", fs::perms::owner_read);
    const gw::Status err = launcher.start(dir / "Ser_4011_Update.exe", "", false, 1000);
    ASSERT_TRUE(err.failed());
    EXPECT_TRUE(
        err.message().starts_with("Cannot start \"" + (dir / "Ser_4011_Update.exe").string() + "\": "))
        << err.message();
    EXPECT_FALSE(fs::exists(dir / "args.txt"));
}

} // namespace
