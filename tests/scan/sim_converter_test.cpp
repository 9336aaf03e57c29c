// The simulated converter: its line description and the behaviour of the line that the engine's tests
// do not already show.
#include <gtest/gtest.h>

#include "core/decoder/frame_check.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "core/scan/scan_frames.hpp"
#include "scan_rig.hpp"
#include "sim/line_description.hpp"
#include "support/result_checks.hpp"
#include "support/temp_dir.hpp"
#include "telegram_builder.hpp"

namespace gw {
namespace {

using test::hex;
using test::reply;

// Passes the vector's full size to sim::hex_text, so each telegram becomes one line of hex text as
// a telegram file holds it.
std::string hex_line(const std::vector<std::uint8_t>& bytes) {
    return sim::hex_text(bytes, bytes.size());
}

// Every bad description must fail, its message must contain the case's fragment, and the failed
// result must still yield a line description with no slaves. A two-slave description then shows
// what a successful parse stores.
TEST(SimLine, DescriptionErrorsNameTheFileAndTheFault) {
    test::TempDir dir;
    const auto good = test::telegram("04 13 10 27 00 00");
    auto broken = good;
    broken[broken.size() - 2] ^= 1;
    test::write_file(dir / "good.hex", "# a water meter\n" + hex_line(good) + "\n");
    test::write_file(dir / "broken.hex", "\n" + hex_line(broken) + "\n");
    test::write_file(dir / "odd.hex", "68 0");
    // Holds only a comment line, which gives the "hold no telegram" error rather than a parse
    // error.
    test::write_file(dir / "empty.hex", "# nothing\n");

    // json is the whole description text. message is a fragment that must appear somewhere in the
    // error, not the whole error.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {"{", "line.json: not valid JSON"},
        {R"({"meters": []})", "expected an object with an array \"slaves\""},
        {R"({"slaves": [], "extra": 1})", "line.json: unknown key \"extra\""},
        {R"({"slaves": [{"primary": 251, "id": "1", "telegrams": ["good.hex"]}]})",
         "slave 1: \"primary\" must be an address from 0 to 250"},
        {R"({"slaves": [{"primary": 1, "id": "1234567F", "telegrams": ["good.hex"]}]})",
         "slave 1: \"id\" must be"},
        {R"({"slaves": [{"primary": 1, "id": "1234567G", "telegrams": ["good.hex"]}]})",
         "slave 1: \"id\" must be"},
        {R"({"slaves": [{"primary": 1, "id": "1", "baud": 100, "telegrams": ["good.hex"]}]})",
         "slave 1: \"baud\" must be an M-Bus baud rate"},
        {R"({"slaves": [{"primary": 1, "id": "123456789", "telegrams": ["good.hex"]}]})",
         "slave 1: \"id\" must be"},
        {R"({"slaves": [{"primary": 1, "id": 1234, "telegrams": ["good.hex"]}]})", "slave 1: \"id\" must be"},
        {R"({"slaves": [{"primary": 1, "id": "1", "telegrams": []}]})",
         "must list at least one telegram file"},
        {R"({"slaves": [{"primary": 1, "id": "1", "telegrams": ["missing.hex"]}]})", "cannot read"},
        {R"({"slaves": [{"primary": 1, "id": "1", "telegrams": ["broken.hex"]}]})",
         "broken.hex, line 2: not a valid M-Bus reply telegram"},
        {R"({"slaves": [{"primary": 1, "id": "1", "telegrams": ["odd.hex"]}]})",
         "odd.hex, line 1: odd number of hexadecimal digits"},
        {R"({"slaves": [{"primary": 1, "id": "1", "telegrams": ["empty.hex"]}]})", "hold no telegram"},
        {R"({"slaves": [{"primary": 1, "id": "1", "telegrams": ["good.hex"], "fcb": 1}]})",
         "slave 1: unknown key \"fcb\""},
        {R"({"slaves": [{"primary": 1, "id": "1", "telegrams": ["good.hex"], "mute": 1}]})",
         "slave 1: \"mute\" must be true or false"},
        {R"({"slaves": [{"primary": 1, "id": "1", "telegrams": ["good.hex"], "garble_once": 2}]})",
         "slave 1: \"garble_once\" must be the number of one of its telegrams, 1 to 1"},
        {R"({"slaves": [{"primary": 1, "id": "1", "telegrams": ["good.hex"], "garble_once": 0}]})",
         "\"garble_once\" must be"},
    };
    for (const auto& c : cases) {
        // The directory resolves the telegram file names. "line.json" is only the name that error
        // messages show.
        const auto r = sim::parse_line(c.json, dir.path(), "line.json");
        EXPECT_TRUE(r.failed()) << c.json;
        EXPECT_NE(r.message().find(c.message), std::string::npos) << c.json << "\n" << r.message();
        // The result is dereferenced even after a failure, so a failed parse must still give
        // access to an empty description.
        EXPECT_TRUE(r->slaves.empty());
    }

    // garble_once is 2, which is allowed here because the first slave lists two telegrams. The
    // second slave sets "baud" and uses a lowercase hexadecimal digit in its id.
    const auto ok = sim::parse_line(
        R"({"slaves": [{"name": "Water", "primary": 9, "id": "00012345", "telegrams": ["good.hex", "good.hex"],
                        "mute": true, "garble_once": 2},
                       {"primary": 10, "id": "1234567a", "baud": 9600, "telegrams": ["good.hex"]}]})",
        dir.path(), "line.json");
    ASSERT_TRUE(gw::test::succeeded(ok));
    ASSERT_EQ(ok->slaves.size(), 2u);
    EXPECT_TRUE(ok->slaves[0].mute);
    // With no "baud" key the stored baud rate stays 0.
    EXPECT_EQ(ok->slaves[0].baud, 0u);
    // A number that is not BCD, as a scan with hexadecimal digits finds it.
    EXPECT_EQ(ok->slaves[1].identification, 0x1234567Au);
    EXPECT_EQ(ok->slaves[1].baud, 9600u);
    EXPECT_EQ(ok->slaves[0].garble_once, 2u);
    const auto& t = ok->slaves[0].telegrams;
    ASSERT_EQ(t.size(), 2u);
    // The slave's address and number are written into its telegrams, which stay valid.
    EXPECT_EQ(t[0][scan::offset_a_field], 9);
    // Bytes 7 to 10 follow the 68 L L 68 C A CI header and hold the number least significant byte
    // first: "00012345" becomes 45 23 01 00.
    EXPECT_EQ(std::vector<std::uint8_t>(t[0].begin() + 7, t[0].begin() + 11), hex("45 23 01 00"));
    // Still valid after the rewrite, so the checksum was computed again after the address and
    // number were written in.
    EXPECT_TRUE(scan::is_valid_telegram(t[0]));
}

// handle returns the converter's replies. An empty list means the converter sent nothing,
// otherwise the first reply's description is compared.
std::string reply(sim::SimConverter& c, const scan::Frame& request) {
    const auto r = c.handle(request);
    if (r.empty()) return "(silence)";
    return std::string(r.front().what);
}

// Requests get no answer until the enable command. After the disable command they get no answer
// again.
TEST(SimLine, FramesReachTheLineOnlyInAnalyzerMode) {
    sim::SimConverter c(test::make_line({{5, 0x11111111, {"04 13 10 27 00 00"}}}));
    EXPECT_EQ(reply(c, scan::req_ud2(0x7B, 5)), "(silence)");
    const scan::Frame enable(scan::enable_analyzer_command.begin(), scan::enable_analyzer_command.end());
    EXPECT_EQ(c.handle(enable).front().bytes,
              sim::Bytes(scan::analyzer_enabled_reply.begin(), scan::analyzer_enabled_reply.end()));
    // The serial parameters command is answered with a fixed byte reply and sets the converter's
    // baud rate.
    EXPECT_EQ(c.handle(scan::serial_parameters_command(9600, scan::Parity::Odd)).front().bytes,
              hex("0A 0D 44 6F 6E 65 21"));
    EXPECT_EQ(c.baudrate(), 9600u);
    // The description gives the telegram's position, the slave's telegram count and its
    // identification in hexadecimal.
    EXPECT_EQ(reply(c, scan::req_ud2(0x7B, 5)), "telegram 1/1 of 11111111");
    // No slave has primary address 6, so the converter reports that no slave answered.
    EXPECT_EQ(reply(c, scan::req_ud2(0x7B, 6)), "NO_SLAVE");
    EXPECT_EQ(reply(c, {0x10, 0x7B, 0x05, 0x00, 0x16}), "NO_SLAVE"); // a bad checksum: nobody answers
    const scan::Frame disable(scan::disable_analyzer_command.begin(), scan::disable_analyzer_command.end());
    c.handle(disable);
    EXPECT_EQ(reply(c, scan::req_ud2(0x7B, 5)), "(silence)");
}

TEST(SimLine, TelegramsFollowTheFcbAndSelectionsMatchWildcards) {
    // Slave 5 has two telegrams, so the FCB can be seen choosing between them. Slave 6 has one.
    sim::SimConverter c(test::make_line({{5, 0x11111111, {"04 13 10 27 00 00 1F", "04 13 20 27 00 00"}},
                                         {6, 0x11112222, {"04 13 10 27 00 00"}}}));
    const scan::Frame enable(scan::enable_analyzer_command.begin(), scan::enable_analyzer_command.end());
    c.handle(enable);
    // A toggled FCB asks for the next telegram, the same FCB for the same one again.
    EXPECT_EQ(reply(c, scan::req_ud2(0x7B, 5)), "telegram 1/2 of 11111111");
    EXPECT_EQ(reply(c, scan::req_ud2(0x7B, 5)), "telegram 1/2 of 11111111");
    EXPECT_EQ(reply(c, scan::req_ud2(0x5B, 5)), "telegram 2/2 of 11111111");
    // SND_NKE is acknowledged and restarts the sequence, so the next request gives telegram 1 even
    // though its FCB is toggled.
    EXPECT_EQ(reply(c, scan::snd_nke(5)), "0xE5 from 11111111");
    EXPECT_EQ(reply(c, scan::req_ud2(0x5B, 5)), "telegram 1/2 of 11111111");

    // The first four digits are 1 and the rest are wildcards (-1), so both 11111111 and 11112222
    // match. Two answers collide.
    EXPECT_EQ(reply(c, scan::selection(0x73, {1, 1, 1, 1, -1, -1, -1, -1})), "collision of 2 answers");
    EXPECT_EQ(reply(c, scan::selection(0x73, {1, 1, 1, 1, 2, -1, -1, -1})), "0xE5 from 11112222");
    // Address 253 reaches the slave that the last selection chose.
    EXPECT_EQ(reply(c, scan::req_ud2(0x7B, 253)), "telegram 1/1 of 11112222");
    EXPECT_EQ(reply(c, scan::selection(0x73, {1, 1, 1, 1, 3, -1, -1, -1})), "NO_SLAVE");
    EXPECT_EQ(reply(c, scan::req_ud2(0x7B, 253)), "NO_SLAVE"); // the last selection chose nobody

    // Manufacturer, version and medium take part when they are not wildcards.
    auto by_medium = scan::selection(0x73, {-1, -1, -1, -1, -1, -1, -1, -1});
    by_medium[14] = 0x05; // not the test meters' medium (4)
    // Recomputes the checksum over bytes 4 to 14 (C field through medium). A bad checksum alone
    // already gives NO_SLAVE, so only a valid frame shows that the medium excluded both meters.
    by_medium[15] = static_cast<std::uint8_t>(scan::frame_sum(std::span(by_medium).subspan(4, 11)));
    EXPECT_EQ(reply(c, by_medium), "NO_SLAVE");
}

// The faults a line description can give a meter.
TEST(SimLine, AMuteMeterAndATelegramGarbledOnce) {
    sim::LineDescription line =
        test::make_line({{5, 0x11111111, {"04 13 10 27 00 00 1F", "04 13 20 27 00 00"}},
                         {6, 0x22222222, {"04 13 10 27 00 00"}}});
    // The slave's second telegram is garbled on its first delivery only.
    line.slaves[0].garble_once = 2;
    // The mute slave still acknowledges SND_NKE and selections, as the checks below show. Only its
    // data requests go unanswered.
    line.slaves[1].mute = true;
    sim::SimConverter c(line);
    const scan::Frame enable(scan::enable_analyzer_command.begin(), scan::enable_analyzer_command.end());
    c.handle(enable);

    EXPECT_EQ(reply(c, scan::req_ud2(0x7B, 5)), "telegram 1/2 of 11111111");
    // Toggling the FCB asks for telegram 2, which this time comes back with "(garbled)" in its
    // description and fails the frame check.
    const auto garbled = c.handle(scan::req_ud2(0x5B, 5));
    ASSERT_EQ(garbled.size(), 1u);
    EXPECT_EQ(garbled[0].what, "telegram 2/2 of 11111111 (garbled)");
    EXPECT_FALSE(scan::is_valid_telegram(garbled[0].bytes));
    EXPECT_EQ(reply(c, scan::req_ud2(0x7B, 5)), "telegram 1/2 of 11111111");
    const auto again = c.handle(scan::req_ud2(0x5B, 5));
    // On the second delivery the bytes equal the stored telegram.
    EXPECT_EQ(again.at(0).bytes, line.slaves[0].telegrams[1]); // only once

    EXPECT_EQ(reply(c, scan::snd_nke(6)), "0xE5 from 22222222");
    // Digit 2 then wildcards matches 22222222 but not 11111111.
    EXPECT_EQ(reply(c, scan::selection(0x73, {2, -1, -1, -1, -1, -1, -1, -1})), "0xE5 from 22222222");
    EXPECT_EQ(reply(c, scan::req_ud2(0x7B, 253)), "NO_SLAVE");
    EXPECT_EQ(reply(c, scan::req_ud2(0x7B, 6)), "NO_SLAVE");
}

TEST(SimLine, CollisionsAreNeitherAnAcknowledgementNorATelegram) {
    // Runs once with two single-byte acknowledgements and once with two identical telegrams.
    // Neither pair of overlapping replies may read as a single E5, as no slave, or as a valid
    // telegram.
    const auto t = test::telegram("04 13 10 27 00 00");
    for (const auto& answers : {std::vector<sim::Bytes>{{0xE5}, {0xE5}}, std::vector<sim::Bytes>{t, t}}) {
        std::vector<sim::SimReply> replies;
        for (const auto& a : answers)
            replies.push_back(reply(a));
        const auto bytes = sim::collision_bytes(replies);
        EXPECT_FALSE(scan::is_single_e5(bytes));
        EXPECT_FALSE(scan::is_no_slave(bytes));
        EXPECT_FALSE(scan::is_valid_telegram(bytes));
    }
}

} // namespace
} // namespace gw
