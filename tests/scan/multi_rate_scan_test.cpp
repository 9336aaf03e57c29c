// Scans over several baud rates, with extra time-outs and another pace, and their progress: in virtual
// time against the simulated converter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/scan/multi_rate_scan.hpp"
#include "core/scan/scan_estimate.hpp"
#include "core/scan/scan_timing.hpp"
#include "demo_line.hpp"
#include "scan_rig.hpp"

namespace gw {
namespace {

using test::LineSlave;
using test::ScanRig;

// Builds a request for the simulated converter's address; the list of rates must not be empty, as
// front() reads its first element, and the pacing defaults to an empty ScanPacing.
scan::ScanRequest request_for(bool secondary, std::vector<std::int32_t> bauds, scan::ScanPacing pacing = {}) {
    scan::ScanRequest r;
    r.type = secondary ? scan::ScanType::Secondary : scan::ScanType::Primary;
    r.converter_address = ScanRig::converter_ip;
    // The first rate is copied before the list is moved into bauds; reading front() after the move
    // would read a moved-from vector.
    r.baud = bauds.front();
    r.bauds = std::move(bauds);
    r.pacing = pacing;
    return r;
}

// The engine driven by the multi-rate driver, with a progress tracker on virtual time.
struct MultiRig : ScanRig {
    // Bound to the base rig's engine and slave list, which already exist because base subobjects
    // are built before this member.
    scan::MultiRateScan multi{engine, slaves};
    scan::ScanProgressTracker tracker;
    std::vector<scan::RatePass> passes;
    std::vector<std::string> progress_lines;                     // at each selection or address polled
    std::vector<std::pair<std::uint64_t, std::uint64_t>> totals; // elapsed, estimated total at each selection

    // Runs one whole multi-rate scan to its end on virtual time, wiring the listeners so every
    // progress note also reaches on_note and the tracker.
    void scan(const scan::ScanRequest& request) {
        scan::ScanListeners l;
        const LanguageTable texts;
        l.progress = [&](const scan::ScanProgress& p) {
            notes.push_back(note(clock.elapsed(), p));
            if (on_note) on_note(notes.back());
            tracker.progress(p);
            if (p.event == scan::ScanProgress::Event::SlavePolled)
                progress_lines.push_back(scan::progress_text(tracker.status(clock.elapsed()), texts));
        };
        l.selecting = [&](const std::array<std::int32_t, 8>& mask) {
            // The tracker learns the selection before its status is read, so the estimate already
            // counts it; a total is recorded only once the tracker can give a time left.
            tracker.selecting(mask);
            const auto status = tracker.status(clock.elapsed());
            progress_lines.push_back(scan::progress_text(status, texts));
            if (status.left_ms) totals.push_back({status.elapsed_ms, status.elapsed_ms + *status.left_ms});
        };
        // The tracker starts before the driver so elapsed time is measured from here, and each
        // pass the driver begins is handed to it at the virtual time it begins.
        tracker.begin(request, clock.elapsed());
        ASSERT_TRUE(multi.start(request, std::move(l), [&](const scan::RatePass& p) {
            passes.push_back(p);
            tracker.pass_started(p, clock.elapsed());
        }));
        // Each run_once advances the driver one step; the cap turns a scan that never ends into a
        // failed assertion, which returns from scan with what was gathered so far.
        for (long n = 0; multi.scanning(); ++n) {
            ASSERT_LT(n, 10'000'000) << "the scan does not end";
            multi.run_once();
        }
    }
    // Texts of the sent commands that start with "serial parameters", in the order sent; rfind at
    // position 0 is a prefix test.
    std::vector<std::string> serial_commands() const {
        std::vector<std::string> out;
        for (const auto& s : sent_text())
            if (s.rfind("serial parameters", 0) == 0) out.push_back(s);
        return out;
    }
};

// A meter at each common rate, and one that answers at any rate.
sim::LineDescription mixed_line() {
    // The first three meters answer only at their set rate; the fourth keeps the default, which
    // the simulated converter answers at any rate, as the 1200-baud case below shows.
    sim::LineDescription line = test::make_line({{1, 0x11111111, {"04 13 10 27 00 00"}},
                                                 {2, 0x22222222, {"04 13 10 27 00 00"}},
                                                 {3, 0x33333333, {"04 13 10 27 00 00"}},
                                                 {4, 0x44444444, {"04 13 10 27 00 00"}}});
    line.slaves[0].baud = 300;
    line.slaves[1].baud = 2400;
    line.slaves[2].baud = 9600;
    return line;
}

std::vector<std::string> ids(const scan::ScannedMeterList& slaves) {
    std::vector<std::string> out;
    for (const auto& s : slaves)
        out.push_back(s.secondary_address);
    return out;
}

// The parameter is true for a secondary search, false for a primary one.
class MultiRate : public testing::TestWithParam<bool> {};

TEST_P(MultiRate, EachMeterOnceWithEveryRateItAnswered) {
    const bool secondary = GetParam();
    sim::SimConverter converter(mixed_line(), {.line_timing = true});
    MultiRig rig;
    rig.respond = sim::converter_responder(converter);
    rig.scan(request_for(secondary, {300, 2400, 9600}));

    EXPECT_EQ(rig.multi.result(), scan::ScanEngine::Ran);
    EXPECT_EQ(rig.serial_commands(), (std::vector<std::string>{"serial parameters 300 baud, parity even",
                                                               "serial parameters 2400 baud, parity even",
                                                               "serial parameters 9600 baud, parity even"}));
    // Each pass enters and leaves analyzer mode.
    const auto sent = rig.sent_text();
    // One disable command per pass shows that each of the three rates opened and closed the
    // converter's analyzer mode.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "Norvex_Disable_Analyzer_Mode"), 3);
    ASSERT_EQ(rig.passes.size(), 3u);
    // index counts passes from 0 and count is the number of rates, so the third pass is index 2 of
    // 3.
    EXPECT_EQ(rig.passes[2].baud, 9600);
    EXPECT_EQ(rig.passes[2].index, 2u);
    EXPECT_EQ(rig.passes[2].count, 3u);

    // Order of discovery; the meter that answers at any rate stays where it was first found.
    const std::vector<std::string> expected_ids =
        secondary ? std::vector<std::string>{"11111111", "44444444", "22222222", "33333333"}
                  : std::vector<std::string>{"11111111", "44444444", "22222222", "33333333"};
    // Worked order: the 300 baud pass finds 11111111 and the any-rate 44444444, then 2400 adds
    // 22222222 and 9600 adds 33333333; 44444444 is not added again at the later rates.
    EXPECT_EQ(ids(rig.slaves), expected_ids);
    // bauds() gives, per meter in slave-list order, every rate it answered at, so the any-rate
    // meter carries all three in one entry.
    EXPECT_EQ(rig.multi.bauds(),
              (std::vector<std::vector<std::int32_t>>{{300}, {300, 2400, 9600}, {2400}, {9600}}));
}

INSTANTIATE_TEST_SUITE_P(Scan, MultiRate, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "secondary" : "primary"; });

TEST(MultiRate, TheMixedRatesLineDescription) {
    const std::filesystem::path description =
        std::filesystem::path(GW_DEMO_LINE).parent_path() / "mixed-rates.json";
    const auto line = sim::load_line(description);
    ASSERT_FALSE(line.failed()) << line.message();
    std::vector<std::uint32_t> bauds;
    for (const auto& s : line->slaves)
        bauds.push_back(s.baud);
    EXPECT_EQ(bauds, (std::vector<std::uint32_t>{300, 2400, 9600, 300, 9600, 2400}));

    sim::SimConverter converter(line.value(), {.line_timing = true});
    MultiRig rig;
    rig.respond = sim::converter_responder(converter);
    rig.scan(request_for(true, {300, 2400, 9600}));
    // The secondary scan lists the meters of each rate in ascending identification number, one
    // rate after another: two at 300, two at 2400, two at 9600.
    EXPECT_EQ(ids(rig.slaves), (std::vector<std::string>{"12345678", "50120007", "12349876", "71110245",
                                                         "12349877", "31000042"}));
    EXPECT_EQ(rig.multi.bauds(),
              (std::vector<std::vector<std::int32_t>>{{300}, {300}, {2400}, {2400}, {9600}, {9600}}));

    // Each value must be rejected with the same message: 1000 is not an M-Bus rate, "300" is a
    // string rather than a number, and 0 is no rate.
    for (const char* baud : {"1000", "\"300\"", "0"}) {
        const std::string json =
            std::string(R"({"slaves": [{"primary": 1, "id": "1", "telegrams": ["gas_meter.hex"], "baud": )") +
            baud + "}]}";
        const auto bad = sim::parse_line(json, description.parent_path(), "line.json");
        EXPECT_TRUE(bad.failed()) << baud;
        EXPECT_NE(bad.message().find("slave 1: \"baud\" must be an M-Bus baud rate"), std::string::npos)
            << bad.message();
    }
}

// Without line timing each one-rate scan reaches only the meters set to that rate plus the
// any-rate meter; at 1200 no set meter answers.
TEST(MultiRate, EachSingleRateFindsOnlyItsOwnMeters) {
    const struct {
        std::int32_t baud;
        std::vector<std::string> ids;
    } cases[] = {{300, {"11111111", "44444444"}},
                 {2400, {"22222222", "44444444"}},
                 {9600, {"33333333", "44444444"}},
                 {1200, {"44444444"}}};
    for (const auto& c : cases) {
        sim::SimConverter converter(mixed_line());
        MultiRig rig;
        rig.respond = sim::converter_responder(converter);
        rig.scan(request_for(true, {c.baud}));
        EXPECT_EQ(ids(rig.slaves), c.ids) << c.baud;
    }
}

// With one rate the driver must add nothing: the same frames at the same virtual times and the
// same total time as the engine scanned directly.
TEST(MultiRate, OneRateSendsWhatTheEngineSendsAtTheSameTimes) {
    const sim::LineDescription line = test::demo_line();
    for (const bool secondary : {false, true}) {
        sim::SimConverter direct_converter(line, {.line_timing = true});
        ScanRig direct;
        direct.respond = sim::converter_responder(direct_converter);
        direct.scan({.secondary = secondary});

        sim::SimConverter driven_converter(line, {.line_timing = true});
        MultiRig driven;
        driven.respond = sim::converter_responder(driven_converter);
        driven.scan(request_for(secondary, {2400}));

        ASSERT_EQ(driven.sent().size(), direct.sent().size());
        for (std::size_t i = 0; i < direct.sent().size(); ++i) {
            EXPECT_EQ(driven.sent()[i].bytes, direct.sent()[i].bytes) << i;
            EXPECT_EQ(driven.sent()[i].at, direct.sent()[i].at) << i;
        }
        EXPECT_EQ(driven.clock.elapsed(), direct.clock.elapsed());
        EXPECT_EQ(ids(driven.slaves), ids(direct.slaves));
    }
}

TEST(MultiRate, AFailedOrAbortedPassEndsTheWholeScan) {
    // The converter does not confirm the serial parameters of the second rate.
    sim::SimConverter converter(mixed_line());
    MultiRig rig;
    int serial_seen = 0;
    // Only the second serial-parameters command goes unanswered; every other request, the first
    // one included, reaches the converter.
    rig.respond = [&](std::span<const std::uint8_t> r) -> std::vector<sim::SimReply> {
        if (sim::SimConverter::describe(r).rfind("serial parameters", 0) == 0 && ++serial_seen == 2)
            return {};
        return converter.handle(r);
    };
    rig.scan(request_for(false, {300, 2400, 9600}));
    // The failed second pass fails the whole scan and no third rate is set, yet the meters found
    // at 300 baud stay in the list.
    EXPECT_EQ(rig.multi.result(), scan::ScanEngine::Failed);
    EXPECT_EQ(rig.serial_commands().size(), 2u);
    EXPECT_EQ(ids(rig.slaves), (std::vector<std::string>{"11111111", "44444444"}));

    // An abort during the first pass: no further rate.
    sim::SimConverter converter2(mixed_line());
    MultiRig aborted;
    aborted.respond = sim::converter_responder(converter2);
    // The abort is raised from inside a progress note of the first pass; the driver then starts no
    // further rate, so only one serial-parameters command is sent.
    aborted.on_note = [&](const ScanRig::Note& n) {
        if (n.kind == 2 && n.value == 10) aborted.multi.abort();
    };
    aborted.scan(request_for(false, {300, 2400, 9600}));
    EXPECT_EQ(aborted.serial_commands().size(), 1u);
}

// --- Time-outs and pace ----------------------------------------------------------------------------

TEST(ScanPacing, ExtraTimeOutLengthensEveryWaitAndRemoteAddsItsOwn) {
    // Worked times: with no extra time-out the first wait gives up after 1000 ms; an extra 2500 ms
    // makes it 3500 ms, and a remote converter adds 10000 ms more, 13500 ms.
    const struct {
        bool remote;
        std::int32_t extra;
        std::uint64_t failed_after; // the converter never answers the first command
    } cases[] = {{false, 0, 1000}, {false, 2500, 3500}, {true, 2500, 13500}};
    for (const auto& c : cases) {
        MultiRig rig;
        // A converter that never answers: the first command fails and the scan ends Failed.
        rig.respond = [](std::span<const std::uint8_t>) { return std::vector<sim::SimReply>{}; };
        auto request = request_for(false, {2400}, {.extra_timeout_ms = c.extra});
        request.remote = c.remote;
        rig.scan(request);
        EXPECT_EQ(rig.multi.result(), scan::ScanEngine::Failed);
        // The first wait ends at the first step after the time-out.
        const std::uint64_t first_close = rig.sent()[1].at;
        EXPECT_GT(first_close, c.failed_after) << c.extra;
        // The time-out is seen on a step boundary, so the close may lag it by up to four step
        // pauses.
        EXPECT_LE(first_close, c.failed_after + scan::step_pause_ms * 4) << c.extra;
    }
}

TEST(ScanPacing, PaceSetsThePauseBeforeEveryRequest) {
    // Empty line, converter silent: every request waits its pause and then its time-out.
    const struct {
        bool secondary;
        std::optional<std::int32_t> pace;
        // Expected pause: 500 ms for primary and 800 ms for secondary by default; a set pace
        // replaces it, and a pace of 0 gives no pause.
        std::uint32_t pause;
    } cases[] = {{false, std::nullopt, 500}, {false, 120, 120}, {true, std::nullopt, 800}, {true, 0, 0}};
    for (const auto& c : cases) {
        // silent_no_slave keeps the empty line silent, so every M-Bus request runs into its
        // time-out.
        sim::SimConverter converter(sim::LineDescription{}, {.silent_no_slave = true});
        MultiRig rig;
        std::vector<std::uint64_t> gaps; // from the step that saw the time-out to the next request
        rig.respond = sim::converter_responder(converter);
        rig.scan(request_for(c.secondary, {2400}, {.pace_ms = c.pace}));
        const auto& sent = rig.sent();
        // Two frames on the line one after the other: the second waits the first's time-out, the
        // steps that noticed it and the pause.
        std::size_t first = 0;
        // Skips the converter commands up to the first M-Bus frame, which starts with 0x10 (short
        // frame) or 0x68 (long frame).
        while (first < sent.size() && sent[first].bytes.front() != 0x10 && sent[first].bytes.front() != 0x68)
            ++first;
        ASSERT_LT(first + 2, sent.size());
        // Measured between the second and third frames, both M-Bus requests that got no answer.
        const std::uint64_t gap = sent[first + 2].at - sent[first + 1].at;
        // A primary poll waits the long time-out, a secondary selection the short one, both for
        // 2400 baud with no extra time.
        const std::int32_t wait = c.secondary ? scan::short_timeout(2400, 0) : scan::long_timeout(2400, 0);
        EXPECT_GE(gap, wait + c.pause) << c.secondary << " " << c.pause;
        EXPECT_LE(gap, wait + c.pause + 4 * scan::step_pause_ms) << c.secondary << " " << c.pause;
    }
}

// --- Progress --------------------------------------------------------------------------------------

TEST(ScanProgressEstimate, WorkLeftOfTheSearch) {
    // 250 primary addresses are polled; after address n, 250 - n are left: 0 gives 250, 249 gives
    // 1, 250 gives 0.
    EXPECT_EQ(scan::primary_addresses_left(0), 250u);
    EXPECT_EQ(scan::primary_addresses_left(249), 1u);
    EXPECT_EQ(scan::primary_addresses_left(250), 0u);
    // -1 is an open digit; each fixed digit d leaves 9 - d digits at its level, summed: 1,2,3,4
    // give 8+7+6+5 = 26, all 9s give 0, and an all-open mask counts 0.
    EXPECT_EQ(scan::secondary_selections_left({-1, -1, -1, -1, -1, -1, -1, -1}), 0u);
    EXPECT_EQ(scan::secondary_selections_left({0, -1, -1, -1, -1, -1, -1, -1}), 9u);
    EXPECT_EQ(scan::secondary_selections_left({1, 2, 3, 4, -1, -1, -1, -1}), 8u + 7 + 6 + 5);
    EXPECT_EQ(scan::secondary_selections_left({9, 9, 9, 9, 9, 9, 9, 9}), 0u);
}

TEST(ScanProgressEstimate, TextsAndTheTimeLeft) {
    const LanguageTable texts;
    scan::ScanStatus s;
    // Open digits print as F, 42000 ms as 0:42 and 70000 ms as 1:10.
    s.mask = std::array<std::int32_t, 8>{1, 2, 3, 4, -1, -1, -1, -1};
    s.found = 2;
    s.elapsed_ms = 42'000;
    s.left_ms = 70'000;
    EXPECT_EQ(scan::progress_text(s, texts),
              "mask 1234FFFF, 2 meter(s) found, 0:42 elapsed, about 1:10 left");
    // The pass prints its index plus one, and 3723000 ms = 3723 s prints as 1:02:03; with no time
    // left known, the estimate part is left out.
    s.pass = {300, 0, 3};
    s.mask.reset();
    s.address = 37;
    s.left_ms.reset();
    s.elapsed_ms = 3'723'000;
    EXPECT_EQ(scan::progress_text(s, texts),
              "300 baud (1 of 3): address 37 of 250, 2 meter(s) found, 1:02:03 elapsed");

    // Three selections of the first of two rates in 3 s, seven left at the first level: 7 s for
    // this rate, 10 s for the next.
    scan::ScanProgressTracker tracker;
    tracker.begin(request_for(true, {300, 2400}), 1000);
    tracker.pass_started({300, 0, 2}, 1000);
    EXPECT_EQ(tracker.status(2000).left_ms, std::nullopt);
    for (std::int32_t digit : {0, 1, 2})
        tracker.selecting({digit, -1, -1, -1, -1, -1, -1, -1});
    // The three selections took 3 s since the pass began at 1000, 1 s each.
    EXPECT_EQ(tracker.status(4000).left_ms, 17'000u);
    tracker.pass_started({2400, 1, 2}, 11'000);
    tracker.selecting({0, -1, -1, -1, -1, -1, -1, -1});
    // Second pass: one selection in 1 s, nine left as for {0, ...}, so 9000 ms; elapsed counts
    // from begin at 1000, so 12000 gives 11000.
    EXPECT_EQ(tracker.status(12'000).left_ms, 9'000u);
    EXPECT_EQ(tracker.status(12'000).elapsed_ms, 11'000u);
}

// A full secondary search of the demo line at 2400 baud, checked through the texts and estimates
// the listeners recorded.
TEST(ScanProgressEstimate, TheDemoLineSecondarySearch) {
    sim::SimConverter converter(test::demo_line(), {.line_timing = true});
    MultiRig rig;
    rig.respond = sim::converter_responder(converter);
    rig.scan(request_for(true, {2400}));
    const auto total = static_cast<double>(rig.clock.elapsed());
    // The first status comes at the first selection, mask 0FFFFFFF; the last is at 9FFFFFFF with
    // all six meters found.
    EXPECT_EQ(rig.progress_lines.front(), "mask 0FFFFFFF, 0 meter(s) found, 0:01 elapsed, about 0:11 left");
    EXPECT_EQ(rig.progress_lines.back().rfind("mask 9FFFFFFF, 6 meter(s) found, 1:", 0), 0u)
        << rig.progress_lines.back();
    ASSERT_FALSE(rig.totals.empty());
    // Once a quarter of the time has passed the estimate of the whole stays within half of it either
    // way, and it closes in towards the end.
    for (const auto& [elapsed, estimate] : rig.totals) {
        if (elapsed < total / 4) continue;
        EXPECT_GT(estimate, total * 0.5) << elapsed;
        EXPECT_LT(estimate, total * 1.5) << elapsed;
    }
    // The last estimate of the whole is within a tenth of the real total.
    EXPECT_NEAR(static_cast<double>(rig.totals.back().second), total, total * 0.1);
}

} // namespace
} // namespace gw
