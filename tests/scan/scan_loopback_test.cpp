// The engine on its own thread and the real UDP transport, against gatewright-sim over loopback.
// The engine's clock runs 25 times faster than real time (the pacing stays in proportion); remote
// time-outs keep the waits generous on a loaded machine. Nothing here depends on how long it takes.
#include <gtest/gtest.h>

#include <thread>

#include "core/scan/scan_engine.hpp"
#include "core/scan/scan_thread.hpp"
#include "demo_line.hpp"
#include "platform/udp_transport.hpp"
#include "support/sim_process.hpp"

namespace gw {
namespace {

using test::expected_slaves;
using test::SimProcess;

struct LoopbackScan {
    scan::ScannedMeterList slaves;
    platform::UdpTransport transport;
    scan::SteadyClock clock{25};
    scan::ScanEngine engine{slaves, transport, clock};
    int notifications = 0;

    void run(const std::string& ip, bool secondary, bool remote) {
        scan::ScanRequest request;
        request.type = secondary ? scan::ScanType::Secondary : scan::ScanType::Primary;
        request.converter_address = ip;
        request.remote = remote;
        scan::ScanListeners listeners;
        listeners.progress = [this](const scan::ScanProgress&) { ++notifications; };
        ASSERT_TRUE(engine.start(request, std::move(listeners)));
        scan::ScanThread thread(engine);
        thread.set_running(true);
        // A guard against a hang, not a measure.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        while (engine.scanning() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_FALSE(engine.scanning()) << "the scan did not end";
    }
};

void expect_every_meter(const scan::ScannedMeterList& found) {
    const auto expected = expected_slaves(test::demo_line());
    ASSERT_EQ(found.size(), expected.size());
    for (const auto& s : found) {
        const auto it = expected.find(s.secondary_address);
        ASSERT_NE(it, expected.end()) << s.secondary_address;
        EXPECT_EQ(test::tree(s), test::tree(it->second));
    }
}

class Loopback : public testing::TestWithParam<bool> {};

TEST_P(Loopback, ScanOfTheDemoLineFindsEveryMeterWithEveryValue) {
    SimProcess sim(GW_DEMO_LINE);
    LoopbackScan scan;
    scan.run(sim.address(), GetParam(), true);
    EXPECT_EQ(scan.engine.result(), 1);
    expect_every_meter(scan.slaves);
    EXPECT_EQ(scan.engine.ignored().foreign, 0u);
}

INSTANTIATE_TEST_SUITE_P(Scan, Loopback, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "secondary" : "primary"; });

TEST(Loopback, ForeignSendersAreIgnored) {
    // Before each reply another port of the converter's host sends the telegram of a meter that is not
    // on the line.
    SimProcess sim(GW_DEMO_LINE, {"--foreign", "1"});
    LoopbackScan scan;
    scan.run(sim.address(), true, true);
    EXPECT_EQ(scan.engine.result(), 1);
    expect_every_meter(scan.slaves);
    EXPECT_GT(scan.engine.ignored().foreign, 0u);
}

TEST(Loopback, LostAndGarbledDatagramsNeverMakeUpAMeter) {
    const auto expected = expected_slaves(test::demo_line());
    bool scanned = false;
    for (const char* seed : {"3", "8", "21"}) {
        SimProcess sim(GW_DEMO_LINE, {"--loss", "0.2", "--garbage", "0.1", "--seed", seed});
        LoopbackScan scan;
        scan.run(sim.address(), true, false);
        for (const auto& s : scan.slaves) {
            const auto it = expected.find(s.secondary_address);
            ASSERT_NE(it, expected.end()) << "seed " << seed << ": " << s.secondary_address;
            const auto got = test::tree(s);
            const auto whole = test::tree(it->second);
            ASSERT_LE(got.size(), whole.size());
            EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin())) << "seed " << seed;
        }
        if (scan.engine.result() == 1) {
            scanned = true; // the converter's commands got through at least once
            break;
        }
    }
    EXPECT_TRUE(scanned);
}

} // namespace
} // namespace gw
