// The engine against the simulated converter with the demo line, in virtual time: every meter with
// every value, and under lost and garbled datagrams nothing that is not on the line.
#include <gtest/gtest.h>

#include <algorithm>

#include "demo_line.hpp"
#include "scan_rig.hpp"
#include "sim/sim_faults.hpp"

namespace gw {
namespace {

using test::demo_line;
using test::expected_slaves;
using test::ScanRig;
using test::tree;

class DemoLine : public testing::TestWithParam<bool> {};

TEST_P(DemoLine, ScanFindsEveryMeterWithEveryValue) {
    const bool secondary = GetParam();
    const sim::LineDescription line = demo_line();
    const auto expected = expected_slaves(line);
    ASSERT_EQ(expected.size(), 6u);

    ScanRig rig;
    sim::SimConverter converter(line, {.line_timing = true});
    rig.respond = sim::converter_responder(converter);
    rig.scan({.secondary = secondary});

    EXPECT_EQ(rig.engine.result(), 1);
    ASSERT_EQ(rig.slaves.size(), expected.size());
    for (const auto& found : rig.slaves) {
        const auto it = expected.find(found.secondary_address);
        ASSERT_NE(it, expected.end()) << found.secondary_address;
        EXPECT_EQ(tree(found), tree(it->second));
    }
    if (secondary) {
        // Sorted by identification number, as the depth-first search meets them.
        EXPECT_TRUE(std::is_sorted(rig.slaves.begin(), rig.slaves.end(), [](const auto& a, const auto& b) {
            return a.secondary_address < b.secondary_address;
        }));
        EXPECT_TRUE(rig.collisions.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Scan, DemoLine, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "secondary" : "primary"; });

TEST(DemoLine, LostAndGarbledDatagramsNeverMakeUpAMeter) {
    const sim::LineDescription line = demo_line();
    const auto expected = expected_slaves(line);
    std::size_t found_in_all_runs = 0;
    for (const bool secondary : {false, true})
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            ScanRig rig;
            sim::SimConverter converter(line, {.line_timing = true});
            sim::FaultInjector faults({.loss = 0.2, .garbage = 0.1, .seed = seed});
            const auto faulty = sim::converter_responder(converter, &faults);
            // The faults hit the M-Bus frames; the converter's commands get through, so that every
            // run scans.
            rig.respond = [&](std::span<const std::uint8_t> r) {
                const bool command = !r.empty() && r[0] == 'N';
                return command ? converter.handle(r) : faulty(r);
            };
            rig.scan({.secondary = secondary});

            const std::string run =
                (secondary ? "secondary, seed " : "primary, seed ") + std::to_string(seed);
            ASSERT_EQ(rig.engine.result(), 1) << run;
            for (const auto& found : rig.slaves) {
                const auto it = expected.find(found.secondary_address);
                ASSERT_NE(it, expected.end()) << run << ": " << found.secondary_address;
                // What was read is the start of what the meter sends.
                const auto got = tree(found);
                const auto whole = tree(it->second);
                ASSERT_LE(got.size(), whole.size()) << run;
                EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin())) << run;
            }
            found_in_all_runs += rig.slaves.size();
        }
    EXPECT_GT(found_in_all_runs, 16u * 6 / 3); // the scans got through to most meters
}

} // namespace
} // namespace gw
