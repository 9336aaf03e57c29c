// The serial updater's command line, for every combination of the four option boxes.
#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "update/serial_command_line.hpp"

namespace {

using gw::update::serial_command_line;
using gw::update::UpdateOptions;
using gw::update::UpdateSources;

TEST(SerialCommandLine, EveryCombinationWithQuotedPathsHoldingBlanks) {
    gw::test::TempDir dir;
    const UpdateSources src{dir / "Program Files" / "MASTER", dir / "Program Files" / "PROJECTS" / "Plant A"};
    const std::string files = "\"" + dir.path().string() + "/Program Files/MASTER/sim4011_Ser.sim\" \"" +
                              dir.path().string() + "/Program Files/PROJECTS/Plant A/bin/bank1.bin\"";
    // Flags in the order firmware, firmware read-back, configuration, configuration read-back.
    const char* on[] = {"FW ", "FR ", "PW ", "PR "};
    for (int bits = 0; bits < 16; ++bits) {
        const UpdateOptions o{bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8)};
        std::string flags;
        for (int i = 0; i < 4; ++i)
            flags += bits & (1 << i) ? on[i] : "NO ";
        for (const char* port : {"/dev/ttyUSB0", "\\\\.\\COM3"}) {
            const auto line = serial_command_line(port, o, src);
            ASSERT_TRUE(line.ok()) << line.refused;
            EXPECT_EQ(line.text, std::string(port) + " " + flags + files);
        }
    }
    EXPECT_EQ(serial_command_line("/dev/ttyS0", {false, false, false, false}, src).text,
              "/dev/ttyS0 NO NO NO NO " + files);
}

TEST(SerialCommandLine, APartThatWouldSplitIsRefused) {
    gw::test::TempDir dir;
    const UpdateSources plain{dir / "MASTER", dir / "PROJECTS" / "A"};
    EXPECT_EQ(serial_command_line("/dev/tty USB0", {}, plain).refused, "/dev/tty USB0");
    EXPECT_EQ(serial_command_line("", {}, plain).refused, "\"\"");
    const UpdateSources quoted{dir / "say \"hi\"" / "MASTER", dir / "PROJECTS" / "A"};
    const auto line = serial_command_line("/dev/ttyS0", {}, quoted);
    EXPECT_FALSE(line.ok());
    EXPECT_EQ(line.refused, (dir / "say \"hi\"" / "MASTER" / "sim4011_Ser.sim").string());
    EXPECT_TRUE(line.text.empty());
}

} // namespace
