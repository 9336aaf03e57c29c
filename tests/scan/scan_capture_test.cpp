// A scan's capture: every datagram with its time, and the meters found as a line description that the
// simulator replays, so that a scan of the replay finds the same meters with the same values.
#include <gtest/gtest.h>

#include <sstream>

#include "core/scan/capture_files.hpp"
#include "demo_line.hpp"
#include "scan_rig.hpp"
#include "support/temp_dir.hpp"

namespace gw {
namespace {

using test::demo_line;
using test::ScanRig;
using test::TempDir;
using test::tree;

// Turns each meter into its test::tree rows. Two scans then compare meter by meter with vector
// equality, so the order of the meters must match as well.
std::vector<std::vector<std::string>> trees(const scan::ScannedMeterList& meters) {
    std::vector<std::vector<std::string>> out;
    for (const auto& m : meters)
        out.push_back(tree(m));
    return out;
}

// The header write_capture and capture_log_text take: a fixed time text, the rig's converter
// address, the scan type chosen by secondary, 2400 baud and even parity.
scan::CaptureHeader header_of(const ScanRig& rig, bool secondary) {
    return {"2026-12-13T10:00:00Z", ScanRig::converter_ip,
            secondary ? scan::ScanType::Secondary : scan::ScanType::Primary, 2400, scan::Parity::Even};
}

// Parameter false runs a primary scan and true a secondary one; the instantiation names them
// accordingly.
class CaptureReplay : public testing::TestWithParam<bool> {};

TEST_P(CaptureReplay, ScanOfTheReplayFindsTheSameMetersAndValues) {
    const bool secondary = GetParam();
    TempDir dir;
    ScanRig original;
    // The simulated converter is built with line_timing on, and the replay below uses the same
    // option, so both scans run under the same timing.
    sim::SimConverter line(demo_line(), {.line_timing = true});
    original.respond = sim::converter_responder(line);
    original.scan({.secondary = secondary});
    // All six meters of the demo line must be found before a capture is worth writing.
    ASSERT_EQ(original.slaves.size(), 6u);
    ASSERT_TRUE(
        scan::write_capture(dir.path(), original.capture, original.slaves, header_of(original, secondary))
            .ok());

    // load_line reads the line.json that write_capture produced; when found() is false, message()
    // says why.
    const auto replay_line = sim::load_line(dir / "line.json");
    ASSERT_TRUE(replay_line.found()) << replay_line.message();
    // Every replayed slave takes the 2400 baud of the header.
    for (const auto& s : replay_line.value().slaves)
        EXPECT_EQ(s.baud, 2400u);
    ScanRig replay;
    sim::SimConverter replayed(replay_line.value(), {.line_timing = true});
    replay.respond = sim::converter_responder(replayed);
    replay.scan({.secondary = secondary});

    // Same trees means the replay produced the same meters, values and order.
    EXPECT_EQ(trees(replay.slaves), trees(original.slaves));
    // The same requests too: the replay answers as the line did.
    EXPECT_EQ(replay.sent_text(), original.sent_text());
}

INSTANTIATE_TEST_SUITE_P(Scan, CaptureReplay, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "secondary" : "primary"; });

// A meter whose second telegram never came is replayed as it was read: its first telegram alone.
TEST(Capture, ReadThatEndedEarlyIsReplayedAsItEnded) {
    TempDir dir;
    // One meter at primary 7 with three telegrams; the scan keeps only the first telegram's value,
    // as asserted below.
    const auto line =
        test::make_line({{7, 0x40000000, {"04 13 10 27 00 00 1F", "02 5B 2C 01 1F", "02 5B 2C 01"}}});
    ScanRig original;
    sim::SimConverter converter(line);
    // Drops the one request that describes as "REQ_UD2 C=5B A=253" by returning no reply, and
    // passes every other datagram to the converter. With that request unanswered the scan ends its
    // read of the meter early.
    original.respond = [&](std::span<const std::uint8_t> r) -> std::vector<sim::SimReply> {
        if (sim::SimConverter::describe(r) == "REQ_UD2 C=5B A=253") return {};
        return converter.handle(r);
    };
    original.scan({.secondary = true});
    ASSERT_EQ(original.slaves.size(), 1u);
    ASSERT_EQ(original.slaves[0].values.size(), 1u);
    ASSERT_TRUE(
        scan::write_capture(dir.path(), original.capture, original.slaves, header_of(original, true)).ok());
    // write_capture marks the slave silent_after_last, which is how the replay line keeps the
    // early end; the replay must then give the same single-value tree.
    EXPECT_NE(test::read_file(dir / "line.json").find("\"silent_after_last\": true"), std::string::npos);

    const auto replay_line = sim::load_line(dir / "line.json");
    ASSERT_TRUE(replay_line.found()) << replay_line.message();
    ScanRig replay;
    // No line_timing here, unlike the replay test.
    sim::SimConverter replayed(replay_line.value());
    replay.respond = sim::converter_responder(replayed);
    replay.scan({.secondary = true});
    EXPECT_EQ(trees(replay.slaves), trees(original.slaves));
}

TEST(Capture, LogHoldsEveryDatagramWithItsTimeInOrder) {
    ScanRig rig;
    sim::SimConverter line(test::make_line({{7, 0x11223344, {"0C1300000000"}}}));
    rig.respond = sim::converter_responder(line);
    rig.scan({.secondary = true});
    ASSERT_EQ(rig.slaves.size(), 1u);

    // Each line that does not start with "#" holds the time, the direction (">" sent, "<"
    // received), the peer, the byte count in decimal, then the bytes in hex.
    const std::string log = scan::capture_log_text(rig.capture, header_of(rig, true));
    std::istringstream lines(log);
    std::string text;
    std::size_t sent = 0, received = 0;
    std::uint64_t last_time = 0;
    while (std::getline(lines, text)) {
        if (text.starts_with("#")) continue;
        std::istringstream fields(text);
        std::uint64_t at = 0;
        std::string direction, peer;
        std::size_t length = 0;
        // Only the first four fields are read. The times must never decrease from one line to the
        // next.
        fields >> at >> direction >> peer >> length;
        EXPECT_GE(at, last_time) << text;
        last_time = at;
        EXPECT_EQ(peer, "10.0.0.5:10000");
        (direction == ">" ? sent : received) += 1;
    }
    // One ">" line for each datagram the rig sent; received lines are only required to exist.
    EXPECT_EQ(sent, rig.sent().size());
    EXPECT_GT(received, 0u);
    // A sent datagram in full: count 27, its 27 bytes in hex, then two spaces and the bytes as
    // quoted text.
    EXPECT_NE(
        log.find(
            " > 10.0.0.5:10000 27 4E 6F 72 76 65 78 5F 45 6E 61 62 6C 65 5F 41 6E 61 6C 79 7A 65 72 5F 4D 6F "
            "64 65  \"Norvex_Enable_Analyzer_Mode\"\n"),
        std::string::npos);
    // A one-byte reply is logged as count 1 followed by the byte.
    EXPECT_NE(log.find(" < 10.0.0.5:10000 1 E5\n"), std::string::npos);
    // The log's times follow the scan's clock: ten selections and a read, 800 ms apart at least.
    EXPECT_GT(last_time, 10'000u);
}

// write_capture accepts a new or empty directory, or one holding an earlier capture, and refuses
// one with other files.
TEST(Capture, DirectoryIsNewEmptyOrAnEarlierCapture) {
    TempDir dir;
    ScanRig rig;
    sim::SimConverter line(test::make_line({{1, 0x1, {"0C1300000000"}}, {2, 0x2, {"0C1300000000"}}}));
    rig.respond = sim::converter_responder(line);
    rig.scan();
    ASSERT_EQ(rig.slaves.size(), 2u);
    const auto header = header_of(rig, false);

    // Missing parent directories are created. Two meters produce files up to meter_002.hex.
    EXPECT_TRUE(scan::write_capture(dir / "new" / "deeper", rig.capture, rig.slaves, header).ok());
    EXPECT_TRUE(std::filesystem::exists(dir / "new" / "deeper" / "meter_002.hex"));

    // An earlier capture with more meters: replaced, its surplus meter file gone.
    test::write_file(dir / "earlier" / "meter_003.hex", "# a meter of the earlier capture\n");
    test::write_file(dir / "earlier" / "line.json", "{}");
    EXPECT_TRUE(scan::write_capture(dir / "earlier", rig.capture, rig.slaves, header).ok());
    EXPECT_FALSE(std::filesystem::exists(dir / "earlier" / "meter_003.hex"));
    EXPECT_TRUE(sim::load_line(dir / "earlier" / "line.json").found());

    // Anything else is the user's and stays.
    test::write_file(dir / "other" / "notes.txt", "mine");
    test::write_file(dir / "other" / "line.json", "{}");
    const Status refused = scan::write_capture(dir / "other", rig.capture, rig.slaves, header);
    ASSERT_TRUE(refused.failed());
    EXPECT_NE(refused.message().find("\"notes.txt\""), std::string::npos) << refused.message();
    EXPECT_EQ(test::read_file(dir / "other" / "line.json"), "{}");

    // A path that is a plain file fails the directory check.
    test::write_file(dir / "a_file", "x");
    EXPECT_TRUE(scan::check_capture_directory(dir / "a_file").failed());
}

} // namespace
} // namespace gw
