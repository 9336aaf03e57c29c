// The scan engine in virtual time: exact bytes, order and pacing of what it sends, and what it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/scan/device_list.hpp"
#include "core/scan/scan_frames.hpp"
#include "core/scan/scan_thread.hpp"
#include "core/scan/scan_timing.hpp"
#include "scan_rig.hpp"
#include "sim/sim_faults.hpp"
#include "telegram_builder.hpp"

namespace gw {
namespace {

using test::hex;
using test::LineSlave;
using test::reply;
using test::ScanRig;
using Note = ScanRig::Note;
using Strings = std::vector<std::string>;

// These strings are how the rig's sent_text() renders the converter's two analyzer-mode commands;
// each expected traffic list below is built from them.
const std::string enable = "Norvex_Enable_Analyzer_Mode";
const std::string disable = "Norvex_Disable_Analyzer_Mode";
// The rendering of the serial parameters command that the primary and secondary scans here send
// second, right after the enable command is confirmed.
const std::string serial = "serial parameters 2400 baud, parity even";

// Builds the expected rendering of a secondary selection: the digits are padded with F up to
// eight, so F stands for a wildcard digit. For example, sel("12") gives "selection C=73 12FFFFFF".
std::string sel(std::string digits) {
    digits.resize(8, 'F');
    return "selection C=73 " + digits;
}

// Expected rendering of a REQ_UD2 to one address; the C field defaults to 7B, the first value of
// the FCB toggling checked further down.
std::string req(int address, const char* c = "7B") {
    return std::string("REQ_UD2 C=") + c + " A=" + std::to_string(address);
}

// Telegrams of a slave: volume; flow temperature; energy. The first two announce more data.
const std::vector<std::string> three_telegrams = {"04 13 10 27 00 00 1F", "02 5B 2C 01 1F",
                                                  "04 06 E8 03 00 00"};
// A single telegram with no trailing 1F, so the meter announces no more data and one REQ_UD2 reads
// it completely.
const std::string one_telegram = "04 13 10 27 00 00";

// --- Frames and time-outs ---------------------------------------------------------------------------

TEST(ScanFrames, BytesOfEveryFrameAndCommand) {
    // Pairs each frame the scan code builds with its expected bytes. In the short frames the
    // checksum is the low byte of C plus A, e.g. 0x40 + 0xFF = 0x13F gives 3F. In the selections,
    // wildcard digits become F nibbles and the identification is sent low byte first (1,2,3,4
    // becomes FF FF 34 12).
    struct Case {
        scan::Frame got;
        const char* expected;
    } cases[] = {
        {scan::snd_nke(255), "10 40 FF 3F 16"},
        {scan::snd_nke(253), "10 40 FD 3D 16"},
        {scan::req_ud2(0x7B, 3), "10 7B 03 7E 16"},
        {scan::req_ud2(0x5B, 253), "10 5B FD 58 16"},
        {scan::application_reset(0x73, 5, -1), "68 03 03 68 73 05 50 C8 16"},
        {scan::application_reset(0x53, 255, 0x10), "68 04 04 68 53 FF 50 10 B2 16"},
        {scan::selection(0x73, {1, 2, 3, 4, -1, -1, -1, -1}),
         "68 0B 0B 68 73 FD 52 FF FF 34 12 FF FF FF FF 02 16"},
        {scan::selection(0x53, {1, 2, 3, 4, 5, 6, 7, 8}),
         "68 0B 0B 68 53 FD 52 78 56 34 12 FF FF FF FF B2 16"},
        {scan::serial_parameters_command(2400, scan::Parity::Even),
         "4E 6F 72 76 65 78 5F 53 5F 4D 3A 00 00 09 60 2C 02"},
        {scan::serial_parameters_command(38400, scan::Parity::Odd),
         "4E 6F 72 76 65 78 5F 53 5F 4D 3A 00 00 96 00 2C 01"},
        {scan::serial_parameters_command(300, scan::Parity::None),
         "4E 6F 72 76 65 78 5F 53 5F 4D 3A 00 00 01 2C 2C 00"},
    };
    // Streaming the expected text names the failing case, because several cases share a command.
    for (const auto& c : cases)
        EXPECT_EQ(c.got, hex(c.expected)) << c.expected;

    // FCB toggling from 0x7B, or a fixed C field.
    const std::vector<std::uint8_t> toggled = {scan::req_ud2_c_field(0, false, 0),
                                               scan::req_ud2_c_field(1, false, 0),
                                               scan::req_ud2_c_field(2, false, 1)};
    // Without a fixed C field the value depends only on the request's index and alternates 7B, 5B,
    // 7B. The third argument has no effect here, since index 2 gives 7B with it set to 1.
    EXPECT_EQ(toggled, (std::vector<std::uint8_t>{0x7B, 0x5B, 0x7B}));
    // With a fixed C field the third argument alone decides: 1 gives 7B and 0 gives 5B.
    EXPECT_EQ(scan::req_ud2_c_field(1, true, 1), 0x7B);
    EXPECT_EQ(scan::req_ud2_c_field(0, true, 0), 0x5B);
    // SND_UD uses 73 unless the C field is fixed with 0, which gives 53.
    EXPECT_EQ(scan::snd_ud_c_field(false, 0), 0x73);
    EXPECT_EQ(scan::snd_ud_c_field(true, 0), 0x53);
    EXPECT_EQ(scan::snd_ud_c_field(true, 1), 0x73);
}

TEST(ScanFrames, TimeOutsAndTheTickWrapAround) {
    // The command time-out is 1000 ms plus the extra delay passed in. 11000 for remote_extra_ms
    // therefore means that extra is 10000 ms.
    EXPECT_EQ(scan::command_timeout(0), 1000);
    EXPECT_EQ(scan::command_timeout(scan::remote_extra_ms), 11000);
    // The time-outs depend on the baud rate: slower lines wait longer (300 baud: 1550 ms), faster
    // ones less (38400: 534 ms). The extra delay is added on top, as 11802 = 1802 + 10000 shows.
    EXPECT_EQ(scan::short_timeout(2400, 0), 587);
    EXPECT_EQ(scan::long_timeout(2400, 0), 1802);
    EXPECT_EQ(scan::long_timeout(2400, scan::remote_extra_ms), 11802);
    EXPECT_EQ(scan::short_timeout(300, 0), 1550);
    EXPECT_EQ(scan::long_timeout(38400, 0), 534);

    // The tick arithmetic is unsigned and wraps: 0xFFFFFF00 + 260 wraps to 4. That is exactly 260
    // ms after the start and does not count as timed out, while 5 (261 ms later) does, so the test
    // is strictly greater than.
    EXPECT_FALSE(scan::timed_out(0xFFFFFF00u + 200, 0xFFFFFF00u, 260));
    EXPECT_FALSE(scan::timed_out(4, 0xFFFFFF00u, 260)); // 260 ms later, across the wrap: not more than 260
    EXPECT_TRUE(scan::timed_out(5, 0xFFFFFF00u, 260));
}

// --- The converter's commands -----------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    bool confirm_enable; // answer command 1 correctly
    bool remote;
    std::uint32_t start_tick;
    std::uint64_t min_ms, max_ms; // when Result turns 2, after command 1 was sent
    Strings sent;
};

// Each case is a converter that never confirms a command; the engine must give up with result 2
// before polling any slave.
class ConverterRefuses : public testing::TestWithParam<RefusalCase> {};

// The cases check the window (min_ms, max_ms] for the give-up: the command time-out plus at most
// one 40 ms step, since the loop only notices the time-out at a step boundary.
TEST_P(ConverterRefuses, ResultTwoAfterTheCommandTimeOutAndNoSlavePolled) {
    const RefusalCase& c = GetParam();
    ScanRig rig(c.start_tick);
    rig.respond = [&](std::span<const std::uint8_t> r) -> std::vector<sim::SimReply> {
        if (c.confirm_enable && scan::equals_text(r, scan::enable_analyzer_command))
            return {
                reply(sim::Bytes(scan::analyzer_enabled_reply.begin(), scan::analyzer_enabled_reply.end()))};
        return {};
    };
    // start() only arms the engine. The loop below steps it by hand so that it can stop at the
    // first moment result() turns 2, before the closing commands go out.
    ASSERT_TRUE(rig.start({.remote = c.remote}));
    // The scanning() check keeps the loop from spinning forever if the engine stopped without
    // reaching result 2; the ASSERT that follows then fails.
    while (rig.engine.result() != 2 && rig.engine.scanning())
        rig.engine.run_once();
    ASSERT_EQ(rig.engine.result(), 2);
    // The step that gave up ran before the pause that ends each pass.
    const std::uint64_t waited = rig.clock.elapsed() - scan::step_pause_ms - rig.sent().back().at;
    EXPECT_GT(waited, c.min_ms);
    EXPECT_LE(waited, c.max_ms);

    // Running on lets the engine send its closing commands. With no confirmation, each case
    // expects exactly three disable commands before it gives up.
    rig.run();
    EXPECT_EQ(rig.engine.result(), 2);
    EXPECT_EQ(rig.sent_text(), c.sent);
    EXPECT_TRUE(rig.notes.empty());
    EXPECT_TRUE(rig.slaves.empty());
    EXPECT_FALSE(rig.transport.is_open());
}

INSTANTIATE_TEST_SUITE_P(
    Scan, ConverterRefuses,
    testing::Values(
        RefusalCase{"silent", false, false, 1000, 1000, 1040, {enable, disable, disable, disable}},
        RefusalCase{"remote", false, true, 1000, 11000, 11040, {enable, disable, disable, disable}},
        RefusalCase{"across_the_tick_wrap",
                    false,
                    false,
                    0xFFFFFE00u,
                    1000,
                    1040,
                    {enable, disable, disable, disable}},
        RefusalCase{"serial_parameters_unconfirmed",
                    true,
                    false,
                    1000,
                    1000,
                    1040,
                    {enable, serial, disable, disable, disable}}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply to the enable command that is close to the expected one but not equal must fail at once,
// without waiting for the command time-out.
TEST(ScanEngine, AnyOtherReplyToACommandFailsAtOnce) {
    ScanRig rig;
    rig.respond = [](std::span<const std::uint8_t> r) -> std::vector<sim::SimReply> {
        if (scan::equals_text(r, scan::disable_analyzer_command))
            return {reply(
                sim::Bytes(scan::analyzer_disabled_reply.begin(), scan::analyzer_disabled_reply.end()))};
        // The string is split into two literals so that the hex escape \x0D does not absorb the
        // letters that follow it.
        const std::string_view almost = "\x0A\x0D"
                                        "Analyzer_Mode Enabled!\x0A";
        return {reply(sim::Bytes(almost.begin(), almost.end()))};
    };
    // Here the disable command is confirmed, so a single disable is sent, unlike the three sent in
    // the refusal cases.
    rig.scan();
    EXPECT_EQ(rig.engine.result(), 2);
    EXPECT_EQ(rig.sent_text(), (Strings{enable, disable})); // the expected reply ends the closing
    // One step sees the reply, one starts closing, one sends.
    EXPECT_EQ(rig.sent()[1].at - rig.sent()[0].at, 120u);
}

// --- Primary scan ---------------------------------------------------------------------------------

TEST(PrimaryScan, EmptyBusPollsEveryAddressAfterItsTimeOut) {
    // With silent_no_slave set, the converter sends nothing for an absent address. Every one of
    // the 251 requests (addresses 0 to 250) therefore runs to its full long time-out.
    ScanRig rig;
    sim::SimConverter converter(sim::LineDescription{}, {.silent_no_slave = true});
    rig.respond = sim::converter_responder(converter);
    rig.scan();

    EXPECT_EQ(rig.engine.result(), 1);
    // Expected traffic: the two converter commands and the broadcast SND_NKE, one REQ_UD2 per
    // address, then the disable command.
    Strings expected = {enable, serial, "SND_NKE A=255"};
    // As these tests use a Note, the second field is its kind (1 start, 2 slave polled, 3
    // finished), the third the address or identification, the fourth whether something was found,
    // and the last 1 for primary and 2 for secondary.
    std::vector<Note> notes = {{0, 1, 0, 0, 1}};
    for (int a = 0; a <= 250; ++a) {
        expected.push_back(req(a));
        notes.push_back({0, 2, static_cast<std::uint32_t>(a), 0, 1});
    }
    expected.push_back(disable);
    notes.push_back({0, 3, 0, 0, 1});
    ASSERT_EQ(rig.sent_text(), expected);
    EXPECT_EQ(rig.notes, notes);

    // 500 ms before each request; an address is declared silent at the first step past 1802 ms.
    const auto& sent = rig.sent();
    // Index 3 is the request to address 0; the three entries before it are the converter commands
    // and the broadcast.
    for (std::size_t i = 3; i < 3 + 251; ++i) {
        // notes[0] is the start note, so the note for the request at sent[i] is notes[i - 2].
        const std::uint64_t silent_at = rig.notes[i - 2].at - sent[i].at;
        EXPECT_GT(silent_at, 1802u);
        EXPECT_LE(silent_at, 1842u);
        if (i > 3) {
            // 1840 is the first 40 ms step past the 1802 ms time-out (46 steps). Two more steps
            // and the 500 ms pause follow before the next request.
            EXPECT_EQ(sent[i].at - sent[i - 1].at, 1840u + 40 + 40 + 500);
        }
    }
    EXPECT_TRUE(rig.slaves.empty());
}

struct CutCase {
    std::int32_t cut_after;
    bool fix_c;
    Strings c_fields; // of the requests to the slave
    std::size_t variables;
};

class PrimaryCutAfter : public testing::TestWithParam<CutCase> {};

// Three telegrams are on offer, with the first two announcing more. The cases show that cut_after
// 0 and 1 both read one telegram, and that 5 stops at three because the third telegram announces
// nothing more.
TEST_P(PrimaryCutAfter, ReadsUpToCutAfterTelegramsIntoOneSlave) {
    const CutCase& c = GetParam();
    ScanRig rig;
    sim::SimConverter converter(test::make_line({{3, 0x11223344, three_telegrams}}));
    rig.respond = sim::converter_responder(converter);
    rig.scan({.cut_after = c.cut_after, .fix_c = c.fix_c});

    Strings to_slave;
    std::vector<std::uint64_t> at;
    // Only requests ending in " A=3" are kept, which leaves out the polls of every other address.
    for (std::size_t i = 0; i < rig.sent().size(); ++i)
        if (rig.sent_text()[i].ends_with(" A=3")) {
            to_slave.push_back(rig.sent_text()[i]);
            at.push_back(rig.sent()[i].at);
        }
    Strings expected;
    for (const auto& cf : c.c_fields)
        expected.push_back(req(3, cf.c_str()));
    EXPECT_EQ(to_slave, expected);
    for (std::size_t i = 1; i < at.size(); ++i)
        EXPECT_EQ(at[i] - at[i - 1], 40u + 40 + 500); // the reply seen, then 500 ms before the next request

    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].primary_address, 3);
    EXPECT_EQ(rig.slaves[0].secondary_address, "11223344");
    EXPECT_EQ(rig.slaves[0].values.size(), c.variables);
    // However many telegrams are read, the slave is reported found exactly once.
    EXPECT_EQ(std::count(rig.notes.begin(), rig.notes.end(), Note{0, 2, 3, 1, 1}), 1);
}

INSTANTIATE_TEST_SUITE_P(Scan, PrimaryCutAfter,
                         testing::Values(CutCase{0, false, {"7B"}, 1}, CutCase{1, false, {"7B"}, 1},
                                         CutCase{2, false, {"7B", "5B"}, 2},
                                         CutCase{3, false, {"7B", "5B", "7B"}, 3},
                                         CutCase{5, false, {"7B", "5B", "7B"}, 3},
                                         // The meter repeats its first telegram while the FCB stays.
                                         CutCase{3, true, {"5B", "5B", "5B"}, 3}));

// Application reset and SND_NKE are sent to the address before it is read, each with its own 500
// ms pacing.
TEST(PrimaryScan, ResetAndSndNkeBeforeReadingWithTheirPacing) {
    ScanRig rig;
    sim::SimConverter converter(test::make_line({{0, 0x11223344, {one_telegram}}}));
    rig.respond = sim::converter_responder(converter);
    // Stop once address 0 is done: the scan ends with its end notification.
    rig.on_note = [&](const Note& n) {
        if (n.kind == 2) rig.engine.stop();
    };
    // app_reset_byte 0x10 adds the optional data byte, and fix_c turns the reset's C field into 53
    // and the request into 5B.
    rig.scan({.app_reset = true, .snd_nke = true, .fix_c = true, .app_reset_byte = 0x10});

    EXPECT_EQ(rig.sent_text(), (Strings{enable, serial, "SND_NKE A=255", "application reset C=53 A=0",
                                        "SND_NKE A=0", req(0, "5B"), disable}));
    // The checksum covers C, A, CI and the data byte: 0x53 + 0x00 + 0x50 + 0x10 = 0xB3. This
    // matches the FF case above, which sums to 0x1B2 and gives B2.
    EXPECT_EQ(rig.sent()[3].bytes, hex("68 04 04 68 53 00 50 10 B3 16"));
    // Broadcast answered by NO_SLAVE; each later request waits 500 ms after the step that saw the answer.
    EXPECT_EQ(rig.sent()[3].at - rig.sent()[2].at, 40u + 40 + 40 + 500);
    EXPECT_EQ(rig.sent()[4].at - rig.sent()[3].at, 40u + 40 + 500);
    EXPECT_EQ(rig.sent()[5].at - rig.sent()[4].at, 40u + 40 + 500);
    // Stopping once address 0 is done still produces the end note, which is kind 3.
    EXPECT_EQ(rig.notes, (std::vector<Note>{{0, 1, 0, 0, 1}, {0, 2, 0, 1, 1}, {0, 3, 0, 0, 1}}));
}

TEST(PrimaryScan, StopFinishesTheSlaveBeingReadThenEndsWithTheNotification) {
    ScanRig rig;
    sim::SimConverter converter(
        test::make_line({{3, 0x11223344, three_telegrams}, {4, 0x55667788, {one_telegram}}}));
    rig.respond = [&](std::span<const std::uint8_t> r) {
        // Stop is requested when the first request to address 3 goes out. The engine still
        // finishes the remaining two telegrams of that slave before it closes.
        if (sim::SimConverter::describe(r) == req(3)) rig.engine.stop();
        return converter.handle(r);
    };
    rig.scan();

    const Strings sent = rig.sent_text();
    // Address 4 is never polled: the disable command follows the last telegram of address 3.
    EXPECT_EQ(Strings(sent.end() - 4, sent.end()), (Strings{req(3), req(3, "5B"), req(3), disable}));
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].values.size(), 3u);
    EXPECT_EQ(std::vector<Note>(rig.notes.end() - 2, rig.notes.end()),
              (std::vector<Note>{{0, 2, 3, 1, 1}, {0, 3, 0, 0, 1}}));
}

// Unlike stop, abort discards the slave whose read it interrupted. It sends only the disable
// command, and no end note is produced.
TEST(PrimaryScan, AbortDuringAReadSendsNothingMoreAndKeepsWhatWasRead) {
    ScanRig rig;
    sim::SimConverter converter(
        test::make_line({{1, 0x11223344, {one_telegram}}, {3, 0x55667788, three_telegrams}}));
    rig.respond = [&](std::span<const std::uint8_t> r) {
        // The abort is requested while the first request to address 3 is in flight, so its
        // telegram never becomes a slave.
        if (sim::SimConverter::describe(r) == req(3)) rig.engine.abort();
        return converter.handle(r);
    };
    rig.scan();

    const Strings sent = rig.sent_text();
    // The last note is address 2, not found. Address 3 gets no note because its read was aborted.
    EXPECT_EQ(Strings(sent.end() - 2, sent.end()), (Strings{req(3), disable}));
    EXPECT_EQ(rig.engine.result(), 1);
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].primary_address, 1);
    EXPECT_EQ(rig.notes.back(), (Note{0, 2, 2, 0, 1})); // no end notification
    // The abort request is cleared once the scan is over, so it does not carry into the next
    // start.
    EXPECT_FALSE(rig.engine.abort_requested());
}

// A slave that announces more data but does not answer the next request keeps what it sent, and the
// device list shows it found, as the save writes it.
TEST(PrimaryScan, MissingSecondTelegramKeepsTheFirstAndReportsItFound) {
    // Only the second request (C=5B) goes unanswered; the first telegram is kept, and the scan
    // goes on to the end note.
    ScanRig rig;
    sim::SimConverter converter(test::make_line({{3, 0x11223344, three_telegrams}}));
    rig.respond = [&](std::span<const std::uint8_t> r) -> std::vector<sim::SimReply> {
        if (sim::SimConverter::describe(r) == req(3, "5B")) return {};
        return converter.handle(r);
    };
    rig.scan();
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].values.size(), 1u);
    // The slave is reported found once, and the scan is not cut short after it.
    EXPECT_EQ(std::count(rig.notes.begin(), rig.notes.end(), Note{0, 2, 3, 1, 1}), 1);
    EXPECT_EQ(rig.notes.back(), (Note{0, 3, 0, 0, 1}));
}

// --- Secondary scan -------------------------------------------------------------------------------

class SecondaryOneMeter : public testing::TestWithParam<bool> {};

TEST_P(SecondaryOneMeter, DigitAOneSelectsItAndTheSearchRunsToNine) {
    const bool silent = GetParam(); // "NO_SLAVE" or silence when no meter matches
    ScanRig rig;
    sim::SimConverter converter(test::make_line({{7, 0x18273645, {one_telegram}}}),
                                {.silent_no_slave = silent});
    rig.respond = sim::converter_responder(converter);
    rig.scan({.secondary = true});

    // With one meter, digit 0 matches nobody, and digit 1 selects it uniquely and reads it. Digits
    // 2 to 9 then complete the level.
    Strings expected = {enable, serial, "SND_NKE A=255", sel("0"), sel("1"), req(253)};
    for (char d = '2'; d <= '9'; ++d)
        expected.push_back(sel(std::string(1, d)));
    expected.push_back(disable);
    ASSERT_EQ(rig.sent_text(), expected);
    EXPECT_EQ(rig.notes, (std::vector<Note>{{0, 1, 0, 0, 2}, {0, 2, 0x18273645, 1, 2}, {0, 3, 0, 0, 2}}));
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].primary_address, 7);

    // The bytes themselves.
    const auto& s = rig.sent();
    EXPECT_EQ(s[0].bytes, sim::Bytes(enable.begin(), enable.end()));
    EXPECT_EQ(s[1].bytes, hex("4E 6F 72 76 65 78 5F 53 5F 4D 3A 00 00 09 60 2C 02"));
    EXPECT_EQ(s[2].bytes, hex("10 40 FF 3F 16"));
    // For digit 0, only the high nibble of the last identification byte carries the digit (0F);
    // every other nibble is a wildcard F.
    EXPECT_EQ(s[3].bytes, hex("68 0B 0B 68 73 FD 52 FF FF FF 0F FF FF FF FF CA 16"));
    EXPECT_EQ(s[4].bytes, hex("68 0B 0B 68 73 FD 52 FF FF FF 1F FF FF FF FF DA 16"));
    EXPECT_EQ(s[5].bytes, hex("10 7B FD 78 16"));
    EXPECT_EQ(s.back().bytes, sim::Bytes(disable.begin(), disable.end()));

    // 800 ms before each request, after the step that ended the previous wait.
    const std::uint64_t unanswered = silent ? 600 + 40 : 40 + 40; // time-out 587 ms, or NO_SLAVE seen
    EXPECT_EQ(s[4].at - s[3].at, unanswered + 800);
    EXPECT_EQ(s[5].at - s[4].at, 40u + 40 + 800); // 0xE5, then REQ_UD2 to 253
    EXPECT_EQ(s[6].at - s[5].at, 40u + 40 + 800); // the telegram, then the next digit
    EXPECT_EQ(s[7].at - s[6].at, unanswered + 800);
}

INSTANTIATE_TEST_SUITE_P(Scan, SecondaryOneMeter, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "silence" : "no_slave"; });

// Both identifications start with 123, so selections 1, 12 and 123 collide and the search
// descends. At four digits, 1234 and 1239 each select one meter and are read at once.
TEST(SecondaryScan, TwoMetersSharingFourDigitsAreFoundDepthFirst) {
    ScanRig rig;
    sim::SimConverter converter(
        test::make_line({{1, 0x12340001, {one_telegram}}, {2, 0x12399999, {one_telegram}}}));
    rig.respond = sim::converter_responder(converter);
    rig.scan({.secondary = true});

    // At every level each value is tried in order, so 10 and 11, which match nobody, are sent
    // before 12 is entered.
    Strings expected = {enable,    serial,    "SND_NKE A=255", sel("0"),   sel("1"),   sel("10"),
                        sel("11"), sel("12"), sel("120"),      sel("121"), sel("122"), sel("123")};
    // The deepest level. The two requests follow the digits that select exactly one meter.
    for (char d = '0'; d <= '9'; ++d) {
        expected.push_back(sel(std::string("123") + d));
        if (d == '4' || d == '9') expected.push_back(req(253));
    }
    // Coming back up, the search finishes each shallower level where it left off: 124 to 129, then
    // 13 to 19, then 2 to 9.
    for (char d = '4'; d <= '9'; ++d)
        expected.push_back(sel(std::string("12") + d));
    for (char d = '3'; d <= '9'; ++d)
        expected.push_back(sel(std::string("1") + d));
    for (char d = '2'; d <= '9'; ++d)
        expected.push_back(sel(std::string(1, d)));
    expected.push_back(disable);
    EXPECT_EQ(rig.sent_text(), expected);
    EXPECT_EQ(rig.notes,
              (std::vector<Note>{
                  {0, 1, 0, 0, 2}, {0, 2, 0x12340001, 1, 2}, {0, 2, 0x12399999, 1, 2}, {0, 3, 0, 0, 2}}));
    EXPECT_TRUE(rig.collisions.empty());
}

// Secondary options go first: SND_NKE to 253, application reset to 255, SND_NKE to 255, then the
// first selection. The meter is read with 7B, 5B, 7B.
TEST(SecondaryScan, MultiTelegramMeterIsReadWithTheFcbToggledAndTheOptionsFirst) {
    ScanRig rig;
    sim::SimConverter converter(test::make_line({{7, 0x90000000, three_telegrams}}));
    rig.respond = sim::converter_responder(converter);
    rig.scan({.secondary = true, .app_reset = true, .snd_nke = true});

    const Strings sent = rig.sent_text();
    // In secondary mode the reset goes to 255 with C=73, whereas in the primary test above it went
    // to the polled address.
    EXPECT_EQ(Strings(sent.begin(), sent.begin() + 6),
              (Strings{enable, serial, "SND_NKE A=253", "application reset C=73 A=255", "SND_NKE A=255",
                       sel("0")}));
    EXPECT_EQ(Strings(sent.end() - 5, sent.end()),
              (Strings{sel("9"), req(253), req(253, "5B"), req(253), disable}));
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].values.size(), 3u);
    // 800 ms before every request. Nothing is selected yet and the broadcast has no answer, so the
    // first two waits for 0xE5 run to their time-out (587 ms, seen at 600); the last wait takes any
    // answer (here "NO_SLAVE"), and one more step makes every digit a wildcard.
    const auto& s = rig.sent();
    EXPECT_EQ(s[3].at - s[2].at, 600u + 40 + 800);
    EXPECT_EQ(s[4].at - s[3].at, 600u + 40 + 800);
    EXPECT_EQ(s[5].at - s[4].at, 40u + 40 + 40 + 800);
}

// A telegram that fails the frame check after a unique selection is a collision: one level deeper.
TEST(SecondaryScan, BrokenReplyAfterSelectionDescendsOneLevel) {
    // A corrupted telegram after a unique selection is taken to mean several meters answered. The
    // search goes down one level under digit 1 and reads the meter again at 18.
    ScanRig rig;
    sim::SimConverter converter(test::make_line({{7, 0x18273645, {one_telegram}}}));
    int requests = 0;
    rig.respond = [&](std::span<const std::uint8_t> r) {
        auto replies = converter.handle(r);
        // Only the first reply is corrupted, by flipping one bit in byte 10 so that the frame
        // check fails. The later read at selection 18 succeeds.
        if (sim::SimConverter::describe(r) == req(253) && requests++ == 0) replies.front().bytes[10] ^= 0x01;
        return replies;
    };
    rig.scan({.secondary = true});

    Strings expected = {enable, serial, "SND_NKE A=255", sel("0"), sel("1"), req(253)};
    // Values 10 to 17 match nobody. 18 matches the meter's first two digits and is followed by its
    // read; 19 comes after.
    for (char d = '0'; d <= '8'; ++d)
        expected.push_back(sel(std::string("1") + d));
    expected.push_back(req(253));
    expected.push_back(sel("19"));
    for (char d = '2'; d <= '9'; ++d)
        expected.push_back(sel(std::string(1, d)));
    expected.push_back(disable);
    EXPECT_EQ(rig.sent_text(), expected);
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(std::count_if(rig.notes.begin(), rig.notes.end(), [](const Note& n) { return n.kind == 2; }),
              1);
}

// If a selected meter's second telegram does not come, the first telegram is kept. The search goes
// on with the next value at the level where the meter was selected.
TEST(SecondaryScan, MissingSecondTelegramKeepsTheFirstAndGoesOn) {
    ScanRig rig;
    sim::SimConverter converter(test::make_line({{7, 0x40000000, three_telegrams}}));
    rig.respond = [&](std::span<const std::uint8_t> r) -> std::vector<sim::SimReply> {
        if (sim::SimConverter::describe(r) == req(253, "5B")) return {};
        return converter.handle(r);
    };
    rig.scan({.secondary = true});
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].values.size(), 1u);
    const Strings sent = rig.sent_text();
    const auto at = std::find(sent.begin(), sent.end(), req(253, "5B"));
    ASSERT_NE(at, sent.end());
    EXPECT_EQ(*(at + 1), sel("5")); // the next value at the level that selected the meter
    EXPECT_EQ(rig.notes, (std::vector<Note>{{0, 1, 0, 0, 2}, {0, 2, 0x40000000, 1, 2}, {0, 3, 0, 0, 2}}));
}

// Two meters with the same full identification collide even at eight digits. That one
// identification is reported, neither meter is kept, and the meter at 6 is still found.
TEST(SecondaryScan, MetersSharingTheWholeNumberAreReportedAsACollision) {
    ScanRig rig;
    sim::SimConverter converter(test::make_line(
        {{1, 0x55555555, {one_telegram}}, {2, 0x55555555, {one_telegram}}, {3, 0x60000000, {one_telegram}}}));
    rig.respond = sim::converter_responder(converter);
    rig.scan({.secondary = true});
    // The collision list holds the identification once, even though the search reached it with all
    // eight digits set.
    EXPECT_EQ(rig.collisions, (std::vector<std::uint32_t>{0x55555555}));
    ASSERT_EQ(rig.slaves.size(), 1u); // the search went on past them
    EXPECT_EQ(rig.slaves[0].secondary_address, "60000000");
}

// A stop during a secondary search closes right after the current read. The last note is that
// meter's poll, kind 2, with no end note.
TEST(SecondaryScan, StopEndsBeforeTheNextSelectionWithoutEndNotification) {
    ScanRig rig;
    sim::SimConverter converter(test::make_line({{7, 0x18273645, {one_telegram}}}));
    rig.respond = sim::converter_responder(converter);
    rig.on_note = [&](const Note& n) {
        if (n.kind == 2) rig.engine.stop();
    };
    rig.scan({.secondary = true});
    const Strings sent = rig.sent_text();
    // No further selection follows the read before the disable command.
    EXPECT_EQ(Strings(sent.end() - 2, sent.end()), (Strings{req(253), disable}));
    EXPECT_EQ(rig.notes.back().kind, 2);
}

// --- Datagrams that are not the answer --------------------------------------------------------------

TEST(ScanEngine, DatagramsFromOtherSendersAndOversizeOnesAreIgnored) {
    // The loop runs two scans: one with a foreign datagram ahead of each reply, and one with an
    // oversize datagram ahead of each reply.
    const sim::LineDescription line = test::make_line({{2, 0x22222222, {one_telegram}}});
    for (const bool oversize : {false, true}) {
        ScanRig rig;
        sim::SimConverter converter(line);
        // A probability of 1.0 makes every reply get a foreign datagram. The foreign count must
        // therefore equal the number of datagrams sent.
        sim::FaultInjector foreign({.foreign = 1.0});
        rig.respond = [&](std::span<const std::uint8_t> r) {
            auto replies = converter.handle(r);
            if (!oversize)
                return foreign.apply(std::move(replies)); // a phantom meter's telegram ahead of each
            // One byte more than answer_buffer_size is ignored as oversize; the next test shows
            // that exactly the buffer size is accepted.
            replies.insert(replies.begin(), reply(sim::Bytes(scan::answer_buffer_size + 1, 0xE5)));
            return replies;
        };
        rig.scan({.secondary = true});
        ASSERT_EQ(rig.slaves.size(), 1u) << oversize;
        EXPECT_EQ(rig.slaves[0].secondary_address, "22222222");
        const auto ignored = rig.engine.ignored();
        // Each kind of stray datagram is counted only in its own counter; the other counter stays
        // 0.
        EXPECT_EQ(oversize ? ignored.oversize : ignored.foreign, rig.sent().size()) << oversize;
        EXPECT_EQ(oversize ? ignored.foreign : ignored.oversize, 0u);
    }
}

// Every reply is buffer-size spaces, so the enable command gets a full-size answer that is not the
// expected reply.
TEST(ScanEngine, AnAnswerFillingTheWholeBufferIsTaken) {
    ScanRig rig;
    rig.respond = [](std::span<const std::uint8_t>) {
        return std::vector<sim::SimReply>{reply(sim::Bytes(scan::answer_buffer_size, 0x20))};
    };
    rig.scan();
    EXPECT_EQ(rig.engine.result(), 2); // taken, and not the expected reply
    EXPECT_EQ(rig.engine.ignored().oversize, 0u);
}

// A second start during a scan returns false and leaves the running options in place. Exceptions
// thrown by the note listener do not stop the scan.
TEST(ScanEngine, StartWhileScanningChangesNothingAndListenerFaultsAreIgnored) {
    ScanRig rig;
    sim::SimConverter converter(test::make_line({{0, 0x11111111, {one_telegram}}}));
    rig.respond = sim::converter_responder(converter);
    rig.on_note = [&](const Note& n) {
        if (n.kind == 2 && n.value == 0) rig.engine.stop();
        // Every note throws, including the one that calls stop(); the scan still records all three
        // notes and ends with result 1.
        throw std::runtime_error("listener fault");
    };
    ASSERT_TRUE(rig.start());
    // Had the second request been taken, the third datagram would be the secondary broadcast and
    // not SND_NKE to 255.
    EXPECT_FALSE(rig.start({.secondary = true, .cut_after = 1}));
    rig.run();
    EXPECT_EQ(rig.sent_text()[2], "SND_NKE A=255"); // still the primary scan
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.notes.size(), 3u);
    EXPECT_EQ(rig.engine.result(), 1);
    EXPECT_TRUE(rig.start()); // and a new scan can start once it is over
}

// start() accepts the request, and the address is only rejected when the engine runs. Result 2
// follows with nothing sent, and the error names the address.
TEST(ScanEngine, BadAddressFailsWithoutSending) {
    test::ScanRig rig;
    scan::ScanRequest request;
    // An address with three parts instead of four.
    request.converter_address = "192.168.2";
    ASSERT_TRUE(rig.engine.start(request));
    rig.run();
    EXPECT_EQ(rig.engine.result(), 2);
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_NE(rig.engine.transport_error().find("192.168.2"), std::string::npos);
}

// Primary start and finish produce no device-list line, only the secondary ones do. A found
// primary address ends in a tab instead of "[NOT FOUND]".
TEST(DeviceList, TheWindowsLineForEachNotification) {
    const LanguageTable texts;
    using Event = scan::ScanProgress::Event;
    constexpr auto primary = scan::ScanType::Primary;
    constexpr auto secondary = scan::ScanType::Secondary;
    const struct {
        scan::ScanProgress progress;
        std::optional<std::string> line;
    } cases[] = {
        {{Event::Started, 0, false, primary}, std::nullopt},
        {{Event::Started, 0, false, secondary}, "Start Scan By Secondary Address"},
        {{Event::SlavePolled, 17, false, primary}, "ID = 17\t[NOT FOUND]"},
        {{Event::SlavePolled, 5, true, primary}, "ID = 5\t"},
        {{Event::SlavePolled, 0x1234, true, secondary}, "ID = 00001234"},
        {{Event::SlavePolled, 0xFFFFFFFF, true, secondary}, "ID = FFFFFFFF"},
        {{Event::Finished, 0, false, primary}, std::nullopt},
        {{Event::Finished, 0, false, secondary}, "Finish Scan By Secondary Address"},
    };
    // The event and value are streamed so that a failure shows which notification produced the
    // wrong line.
    for (const auto& c : cases)
        EXPECT_EQ(scan::device_list_line(c.progress, texts), c.line)
            << static_cast<int>(c.progress.event) << " " << c.progress.value;
}

// The thread waits for its run event before each pass; ending the object ends the thread.
TEST(ScanThread, RunsTheEngineOnlyWhileItsEventIsSet) {
    // This test runs on a real thread and a real clock, unlike the hand-stepped engine in the
    // other tests.
    ScanRig rig;
    sim::SimConverter converter(test::make_line({{4, 0x44444444, {one_telegram}}}));
    rig.respond = sim::converter_responder(converter);
    {
        // The thread is scoped to the block, so leaving it destroys the thread object and ends the
        // thread before the results are checked.
        scan::ScanThread thread(rig.engine);
        ASSERT_TRUE(rig.start({.secondary = true}));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(rig.engine.scanning()); // paused: not a single step

        // Setting the run event lets the thread step the engine. The wait is bounded by five
        // minutes of real time so that a hung engine fails the test.
        thread.set_running(true);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (rig.engine.scanning() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(rig.engine.scanning());
    }
    // The secondary scan of the single meter completed normally and ended with the secondary end
    // note.
    EXPECT_EQ(rig.engine.result(), 1);
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.notes.back(), (Note{0, 3, 0, 0, 2}));
}

} // namespace
} // namespace gw
