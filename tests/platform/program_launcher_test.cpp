#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/qt_program_launcher.hpp"
#include "support/temp_dir.hpp"

namespace {

using clock_type = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(ProgramLauncher, WaitsForTheProgramAndPassesItsParametersWithoutAShell) {
    gw::test::TempDir dir;
    const auto out = dir / "out.txt";
    gw::QtProgramLauncher launcher;
    // The parameters are one command-line text; quotes group, and no shell interprets ";" or "$".
    EXPECT_EQ(launcher.start("/bin/sh", "-c \"sleep 0.2; echo done > '" + out.string() + "'\" ignored;$HOME",
                             true, 10000),
              std::nullopt);
    // The program has ended when start returns.
    EXPECT_EQ(gw::test::read_file(out), "done\n");
}

TEST(ProgramLauncher, LeavesAProgramRunningAfterTheWait) {
    gw::test::TempDir dir;
    const auto marker = dir / "late.txt";
    gw::QtProgramLauncher launcher;
    const auto t0 = clock_type::now();
    launcher.start("/bin/sh", "-c \"sleep 0.6; touch '" + marker.string() + "'\"", true, 100);
    EXPECT_LT(clock_type::now() - t0, milliseconds(550));
    EXPECT_FALSE(std::filesystem::exists(marker));
    // Not killed: it finishes on its own.
    for (int i = 0; i < 100 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(milliseconds(50));
    EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST(ProgramLauncher, AProgramThatCannotStartIsReportedByItsPath) {
    gw::test::TempDir dir;
    gw::QtProgramLauncher launcher;
    EXPECT_EQ(launcher.start(dir / "Ethernet_Update.exe", "", false, 1000),
              "Cannot start \"" + (dir / "Ethernet_Update.exe").string() + "\": the program does not exist.");

    // Present but not runnable, as a copied Windows program would be here.
    gw::test::write_file(dir / "Ser_4011_Update.exe", "MZ");
    std::filesystem::permissions(dir / "Ser_4011_Update.exe", std::filesystem::perms::owner_read);
    auto err = launcher.start(dir / "Ser_4011_Update.exe", "", false, 1000);
    ASSERT_TRUE(err);
    EXPECT_TRUE(err->starts_with("Cannot start \"" + (dir / "Ser_4011_Update.exe").string() + "\": "))
        << *err;
}

} // namespace
