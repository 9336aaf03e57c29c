// The serial updater's command line, for every combination of the four option boxes.
#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "core/update/serial_command_line.hpp"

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
    // A port with any white space or control character would reach the updater as more than one argument
    // (or as one it cannot open).
    const char* split_ports[] = {
        "/dev/tty USB0",
        "/dev/tty\"USB0",
        "/dev/tty\tUSB0",
        "/dev/tty\rUSB0",
        "/dev/tty\n--evil",
        "/dev/tty\vUSB0",
        "/dev/tty\fUSB0",
        "/dev/tty\xC2\xA0USB0",
        "/dev/tty\xE2\x80\x83USB0",
        "/dev/tty\xE3\x80\x80USB0",
        "/dev/tty\x01USB0",
        "/dev/tty\x7FUSB0",
        "/dev/tty\xC2\x85USB0",
        "/dev/ttyUSB0\n",
        "/dev/tty\xFFUSB0",
    };
    for (const char* port : split_ports) {
        const auto line = serial_command_line(port, {}, plain);
        EXPECT_EQ(line.refused, port) << gw::update::visible_text(port);
        EXPECT_TRUE(line.text.empty());
    }
    EXPECT_EQ(serial_command_line("", {}, plain).refused, "\"\"");
    // Names the system gives its ports still pass, with letters beyond ASCII.
    for (const char* port : {"/dev/ttyUSB0", "\\\\.\\COM12", "/dev/serial/by-id/usb-FTDI_Ger\xC3\xA4t-if00"})
        EXPECT_TRUE(serial_command_line(port, {}, plain).ok()) << port;

    EXPECT_EQ(gw::update::visible_text("/dev/tty\n--evil \xC2\xA0x\xE2\x80\x83"),
              "/dev/tty<U+000A>--evil <U+00A0>x<U+2003>");
    const UpdateSources quoted{dir / "say \"hi\"" / "MASTER", dir / "PROJECTS" / "A"};
    const auto line = serial_command_line("/dev/ttyS0", {}, quoted);
    EXPECT_FALSE(line.ok());
    EXPECT_EQ(line.refused, (dir / "say \"hi\"" / "MASTER" / "sim4011_Ser.sim").string());
    EXPECT_TRUE(line.text.empty());
}

} // namespace
