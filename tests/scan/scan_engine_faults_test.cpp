// The scan engine in virtual time against a line and a converter that misbehave: answers that mean
// nobody answered, late answers and answers of another meter, garbled telegrams, a network that fails,
// and the limits of what one scan does and keeps.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/decoder/frame_check.hpp"
#include "core/scan/scan_frames.hpp"
#include "core/scan/scan_limits.hpp"
#include "core/scan/scan_notice.hpp"
#include "scan_rig.hpp"
#include "telegram_builder.hpp"

namespace gw {
namespace {

using test::LineSlave;
using test::reply;
using test::ScanRig;
using Note = ScanRig::Note;
using Strings = std::vector<std::string>;
using scan::ScanLimit;
using scan::ScanNotice;

const std::string disable = "Norvex_Disable_Analyzer_Mode";
const std::string one_telegram = "04 13 10 27 00 00";
const std::vector<std::string> three_telegrams = {"04 13 10 27 00 00 1F", "02 5B 2C 01 1F",
                                                  "04 06 E8 03 00 00"};

std::string sel(std::string digits) {
    digits.resize(8, 'F');
    return "selection C=73 " + digits;
}

std::string req(int address, const char* c = "7B") {
    return std::string("REQ_UD2 C=") + c + " A=" + std::to_string(address);
}

// What was sent after the converter's two commands.
Strings line_traffic(const ScanRig& rig) {
    const Strings all = rig.sent_text();
    return Strings(all.begin() + std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(all.size())),
                   all.end());
}

std::size_t selections(const ScanRig& rig) {
    const Strings all = rig.sent_text();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [](const std::string& s) { return s.starts_with("selection"); }));
}

// What a secondary scan of a line whose only meter begins with the digit `first` sends, reading it
// with `reads` requests.
Strings one_meter_search(char first, const Strings& reads) {
    Strings out = {"SND_NKE A=255"};
    for (char d = '0'; d <= '9'; ++d) {
        out.push_back(sel(std::string(1, d)));
        if (d == first) out.insert(out.end(), reads.begin(), reads.end());
    }
    out.push_back(disable);
    return out;
}

// --- Answers that mean nobody answered ----------------------------------------------------------------

// A meter that takes its selection but never answers REQ_UD2: the converter's "NO_SLAVE" is no answer
// here either, not a collision of several meters.
TEST(SecondaryScanFaults, SelectedMeterThatNeverAnswersIsNoCollision) {
    sim::LineDescription line =
        test::make_line({{7, 0x18273645, {one_telegram}}, {8, 0x40000000, {one_telegram}}});
    line.slaves[0].mute = true;
    ScanRig rig;
    sim::SimConverter converter(line);
    rig.respond = sim::converter_responder(converter);
    rig.scan({.secondary = true});

    Strings expected = one_meter_search('1', {req(253)});
    expected.insert(std::find(expected.begin(), expected.end(), sel("4")) + 1, req(253));
    EXPECT_EQ(line_traffic(rig), expected);
    EXPECT_TRUE(rig.collisions.empty());
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].secondary_address, "40000000");
    EXPECT_EQ(rig.notes, (std::vector<Note>{{0, 1, 0, 0, 2}, {0, 2, 0x40000000, 1, 2}, {0, 3, 0, 0, 2}}));
    // "NO_SLAVE" ends the wait at once: the next selection follows the step that saw it.
    const auto& s = rig.sent();
    EXPECT_EQ(s[6].at - s[5].at, 40u + 40 + 800);
}

// Whatever form the converter's "NO_SLAVE" takes, a selection it answers picks nobody: the search runs
// through the ten values of the first digit and ends.
class NoSlaveVariants : public testing::TestWithParam<sim::Bytes> {};

TEST_P(NoSlaveVariants, AreNoAnswerToASelection) {
    const sim::Bytes no_one = GetParam();
    ScanRig rig;
    sim::SimConverter converter(sim::LineDescription{});
    rig.respond = [&](std::span<const std::uint8_t> r) {
        auto replies = converter.handle(r);
        if (sim::SimConverter::describe(r).starts_with("selection")) replies = {reply(no_one)};
        return replies;
    };
    rig.scan({.secondary = true});
    EXPECT_EQ(selections(rig), 10u);
    EXPECT_TRUE(rig.collisions.empty());
    EXPECT_EQ(rig.notes, (std::vector<Note>{{0, 1, 0, 0, 2}, {0, 3, 0, 0, 2}}));
}

INSTANTIATE_TEST_SUITE_P(Scan, NoSlaveVariants,
                         testing::Values(test::ascii("NO_SLAVE\n\r"), test::ascii("NO_SLAVE\r\n"),
                                         test::ascii("NO_SLAVE"), test::ascii("no_slave\n\r"),
                                         test::cat({test::ascii("NO_SLAVE\n\r"), test::zeros(1)}),
                                         test::cat({test::ascii("NO_SLAVE"), test::zeros(1)}),
                                         test::ascii("\n\rNO_SLAVE\n\r"), sim::Bytes{}));

TEST(ScanFrames, WhatCountsAsNoAnswerAndAsTheLinesTraffic) {
    EXPECT_FALSE(scan::is_no_slave(test::ascii("NO_SLAVES")));
    EXPECT_FALSE(scan::is_no_slave(test::ascii("NO SLAVE")));
    EXPECT_FALSE(scan::is_no_answer(test::zeros(1))); // a lone zero byte may be what a collision leaves
    EXPECT_TRUE(scan::is_line_answer(test::hex("E5")));
    EXPECT_TRUE(scan::is_line_answer(test::telegram(one_telegram)));
    EXPECT_TRUE(scan::is_line_answer(test::ascii("NO_SLAVE\n\r")));
    EXPECT_FALSE(scan::is_line_answer(test::ascii("\n\rAnalyzer_Mode Disabled!\n\r")));
    EXPECT_FALSE(scan::is_line_answer(test::ascii("Error")));

    EXPECT_TRUE(scan::matches_mask(0x12345678, {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(scan::matches_mask(0x12345678, {1, 2, -1, -1, -1, -1, -1, 8}));
    EXPECT_FALSE(scan::matches_mask(0x12345678, {1, 3, -1, -1, -1, -1, -1, -1}));
    EXPECT_FALSE(scan::matches_mask(0x12345678, {-1, -1, -1, -1, -1, -1, -1, 9}));
}

// --- Garbled telegrams ----------------------------------------------------------------------------

// A later telegram of a selected meter that comes garbled is a line error, not a collision: the meter
// keeps what it sent before, once, and the search goes on without selecting it again.
class GarbledLaterTelegram : public testing::TestWithParam<std::size_t> {};

TEST_P(GarbledLaterTelegram, KeepsTheMeterOnceWithWhatCameBefore) {
    const std::size_t garbled = GetParam();
    sim::LineDescription line = test::make_line({{7, 0x18273645, three_telegrams}});
    line.slaves[0].garble_once = garbled;
    ScanRig rig;
    sim::SimConverter converter(line);
    rig.respond = sim::converter_responder(converter);
    rig.scan({.secondary = true});

    const Strings reads = {req(253), req(253, "5B"), req(253)};
    EXPECT_EQ(line_traffic(rig), one_meter_search('1', Strings(reads.begin(), reads.begin() + garbled)));
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].values.size(), garbled - 1);
    EXPECT_TRUE(rig.collisions.empty());
    // Kept with what came before, and shown once in the device list as the save will write it.
    EXPECT_EQ(rig.notes, (std::vector<Note>{{0, 1, 0, 0, 2}, {0, 2, 0x18273645, 1, 2}, {0, 3, 0, 0, 2}}));
}

INSTANTIATE_TEST_SUITE_P(Scan, GarbledLaterTelegram, testing::Values(2u, 3u));

// --- Late answers and answers of another meter ----------------------------------------------------

// The telegram of the meter at 5 comes after its time-out, while the engine waits for 6's: it is not
// taken for 6's, and 6's own telegram is read.
TEST(PrimaryScanFaults, AReplyAfterItsTimeOutIsNotTheNextAddresssAnswer) {
    const sim::LineDescription line =
        test::make_line({{5, 0x55555555, {one_telegram}}, {6, 0x66666666, {one_telegram}}});
    ScanRig rig;
    sim::SimConverter converter(line);
    std::vector<sim::SimReply> held;
    rig.respond = [&](std::span<const std::uint8_t> r) {
        auto replies = converter.handle(r);
        const std::string what = sim::SimConverter::describe(r);
        if (what == req(5)) {
            held = std::move(replies);
            return std::vector<sim::SimReply>{};
        }
        if (what == req(6)) {
            for (auto& x : held)
                x.delay_ms = 10; // just after the request to 6 went out
            for (auto& x : replies)
                x.delay_ms = 100; // and before 6's own answer
            replies.insert(replies.begin(), held.begin(), held.end());
        }
        return replies;
    };
    rig.on_note = [&](const Note& n) {
        if (n.kind == 2 && n.value == 6) rig.engine.stop();
    };
    rig.scan();

    EXPECT_EQ(std::vector<Note>(rig.notes.end() - 3, rig.notes.end()),
              (std::vector<Note>{{0, 2, 5, 0, 1}, {0, 2, 6, 1, 1}, {0, 3, 0, 0, 1}}));
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].primary_address, 6);
    EXPECT_EQ(rig.slaves[0].secondary_address, "66666666");
    EXPECT_EQ(rig.engine.ignored().late, 1u);
}

// A converter that acknowledges every selection, and a meter that answers every REQ_UD2 to 253: only
// the selection whose digits are the meter's reads it.
TEST(SecondaryScanFaults, AConverterAcknowledgingEverySelectionReadsTheMeterOnce) {
    const sim::LineDescription line = test::make_line({{7, 0x18273645, {one_telegram}}});
    ScanRig rig;
    sim::SimConverter converter(line);
    rig.respond = [&](std::span<const std::uint8_t> r) {
        const std::string what = sim::SimConverter::describe(r);
        if (what.starts_with("selection")) return std::vector<sim::SimReply>{reply({0xE5})};
        if (what == req(253)) return std::vector<sim::SimReply>{reply(line.slaves[0].telegrams[0])};
        return converter.handle(r);
    };
    rig.scan({.secondary = true});

    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].secondary_address, "18273645");
    EXPECT_EQ(rig.notes, (std::vector<Note>{{0, 1, 0, 0, 2}, {0, 2, 0x18273645, 1, 2}, {0, 3, 0, 0, 2}}));
    EXPECT_EQ(rig.engine.ignored().late, 9u);
}

// A meter's telegram that comes late, just before the converter confirms it left analyzer mode: the
// confirmation is still recognised, in the same step or the next.
TEST(ScanEngineFaults, ClosingTakesTheConvertersReplyBehindALateTelegram) {
    for (const std::uint32_t reply_delay : {0u, 50u}) {
        ScanRig rig;
        sim::SimConverter converter(test::make_line({{0, 0x11111111, {one_telegram}}}));
        bool late_sent = false;
        rig.respond = [&](std::span<const std::uint8_t> r) {
            auto replies = converter.handle(r);
            if (scan::equals_text(r, scan::disable_analyzer_command) && !late_sent) {
                late_sent = true;
                replies.front().delay_ms = reply_delay;
                replies.insert(replies.begin(), reply(converter.line().slaves[0].telegrams[0]));
            }
            return replies;
        };
        rig.on_note = [&](const Note& n) {
            if (n.kind == 2) rig.engine.stop();
        };
        rig.scan();
        const Strings sent = rig.sent_text();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), disable), 1) << reply_delay;
        EXPECT_EQ(rig.engine.ignored().late, 1u) << reply_delay;
        EXPECT_EQ(rig.engine.result(), 1);
    }
}

// --- A network that fails ---------------------------------------------------------------------------

// From the eleventh datagram on nothing can be sent: the scan fails with the system's reason instead of
// reporting every address left as not found.
TEST(ScanEngineFaults, ANetworkThatFailsMidScanFailsTheScan) {
    ScanRig rig;
    sim::SimConverter converter(test::make_line({{2, 0x22222222, {one_telegram}}}));
    rig.respond = sim::converter_responder(converter);
    rig.transport.fail_sends_from(11);
    rig.scan();

    EXPECT_EQ(rig.engine.result(), 2);
    EXPECT_NE(rig.engine.transport_error().find("Network is unreachable"), std::string::npos)
        << rig.engine.transport_error();
    std::vector<Note> notes = {{0, 1, 0, 0, 1}};
    for (std::uint32_t a = 0; a <= 6; ++a)
        notes.push_back({0, 2, a, a == 2 ? 1 : 0, 1});
    EXPECT_EQ(rig.notes, notes); // up to the last address polled, and no end notification
    EXPECT_EQ(rig.sent_text().back(), req(6));
    EXPECT_EQ(rig.transport.send_attempts(), 11u + 3); // the request to 7, then three attempts to close
    EXPECT_LT(rig.clock.elapsed() - rig.sent().back().at, 1000u); // the failed request, then at once
    EXPECT_FALSE(rig.transport.is_open());
}

// --- Limits of one scan -----------------------------------------------------------------------------

// A converter that answers every selection with something no meter sends, and never "NO_SLAVE": the
// search would descend through every one of the 10^8 numbers. It stops at its budget, says so, and
// keeps what it read.
TEST(SecondaryScanFaults, ASearchThatCannotEndStopsAtItsBudget) {
    ScanRig rig;
    sim::SimConverter converter(sim::LineDescription{});
    rig.respond = [&](std::span<const std::uint8_t> r) {
        if (sim::SimConverter::describe(r).starts_with("selection"))
            return std::vector<sim::SimReply>{reply({0x00})};
        return converter.handle(r);
    };
    rig.scan({.secondary = true});

    EXPECT_EQ(selections(rig), scan::max_selections_per_search);
    EXPECT_EQ(rig.engine.notices(),
              (std::vector<ScanNotice>{{ScanLimit::Selections, scan::max_selections_per_search, {}, 0}}));
    EXPECT_EQ(rig.notes, (std::vector<Note>{{0, 1, 0, 0, 2}})); // not a normal end
    EXPECT_EQ(rig.sent_text().back(), disable);
    EXPECT_EQ(rig.engine.result(), 1);
}

// A converter that makes up a meter for every selection of three digits or more, each answering with
// the digits selected: the scan keeps its share of meters and stops.
TEST(SecondaryScanFaults, AScanKeepsAtMostItsShareOfMeters) {
    ScanRig rig;
    sim::SimConverter converter(sim::LineDescription{});
    std::uint32_t selected = 0;
    rig.respond = [&](std::span<const std::uint8_t> r) {
        const std::string what = sim::SimConverter::describe(r);
        if (what.starts_with("selection")) {
            const std::string mask = what.substr(what.size() - 8);
            if (mask.find('F') < 3) return std::vector<sim::SimReply>{reply({0x00})};
            std::string digits = mask;
            std::replace(digits.begin(), digits.end(), 'F', '0');
            selected = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
            return std::vector<sim::SimReply>{reply({0xE5})};
        }
        if (what == req(253))
            return std::vector<sim::SimReply>{
                reply(test::telegram(one_telegram, {.identification = selected}))};
        return converter.handle(r);
    };
    rig.scan({.secondary = true});

    EXPECT_EQ(rig.slaves.size(), scan::max_slaves_per_scan);
    EXPECT_EQ(rig.engine.notices(),
              (std::vector<ScanNotice>{{ScanLimit::Slaves, scan::max_slaves_per_scan, {}, 0}}));
    EXPECT_NE(rig.notes.back().kind, 3);
    EXPECT_EQ(rig.sent_text().back(), disable);
}

// A meter that keeps announcing more data, read with Cut After 250: no more telegrams than a real
// meter ever sends, and no more values than a real meter ever has.
struct MeterCapCase {
    const char* name;
    std::size_t values_per_telegram;
    std::size_t telegrams_read;
    std::size_t values_kept;
    ScanNotice notice;
};

class MeterCaps : public testing::TestWithParam<MeterCapCase> {};

TEST_P(MeterCaps, StopTheReadWithANotice) {
    const MeterCapCase& c = GetParam();
    std::string records;
    for (std::size_t i = 0; i < c.values_per_telegram; ++i)
        records += "01 13 05 ";
    records += "1F";
    ScanRig rig;
    sim::SimConverter converter(test::make_line({{3, 0x33333333, {records}}}));
    rig.respond = sim::converter_responder(converter);
    rig.on_note = [&](const Note& n) {
        if (n.kind == 2 && n.value == 3) rig.engine.stop();
    };
    rig.scan({.cut_after = 250});

    const Strings sent = rig.sent_text();
    const auto to_meter =
        std::count_if(sent.begin(), sent.end(), [](const std::string& s) { return s.ends_with(" A=3"); });
    EXPECT_EQ(static_cast<std::size_t>(to_meter), c.telegrams_read);
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].values.size(), c.values_kept);
    EXPECT_EQ(rig.engine.notices(), std::vector<ScanNotice>{c.notice});
    EXPECT_EQ(rig.notes[rig.notes.size() - 2], (Note{0, 2, 3, 1, 1})); // read, as far as it goes
}

INSTANTIATE_TEST_SUITE_P(
    Scan, MeterCaps,
    testing::Values(MeterCapCase{"telegrams",
                                 1,
                                 scan::max_telegrams_per_slave,
                                 scan::max_telegrams_per_slave,
                                 {ScanLimit::Telegrams, scan::max_telegrams_per_slave, "33333333", 3}},
                    MeterCapCase{"values",
                                 600,
                                 2,
                                 scan::max_variables_per_slave,
                                 {ScanLimit::Variables, scan::max_variables_per_slave, "33333333", 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanNotice, SaysWhichLimitWasReached) {
    const LanguageTable texts;
    EXPECT_EQ(scan::scan_notice_text({ScanLimit::Selections, 20010, {}, 0}, texts),
              "The search by secondary address stopped after 20010 selections, more than any M-Bus line "
              "needs: the answers to the selections do not come from meters. The meters read until then are "
              "kept.");
    EXPECT_EQ(
        scan::scan_notice_text({ScanLimit::Slaves, 500, {}, 0}, texts),
        "The scan stopped after 500 meters, more than an M-Bus line carries. The meters read until then "
        "are kept.");
    const ScanNotice telegrams{ScanLimit::Telegrams, 100, "12345678", 5};
    EXPECT_EQ(scan::scan_notice_text(telegrams, texts),
              "Meter 12345678 at primary address 5: only its first 100 telegrams were read, although it "
              "announced more.");
    EXPECT_EQ(scan::scan_notice_text({ScanLimit::Variables, 1000, "01", 0}, texts),
              "Meter 01 at primary address 0: only its first 1000 values were kept.");

    const std::vector<ScanNotice> seven(7, telegrams);
    const std::string all = scan::scan_notices_text(seven, texts);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2 * 5);
    EXPECT_TRUE(all.ends_with("\n\n... and 2 more.")) << all;
}

} // namespace
} // namespace gw
