// What scans over several rates, with another pace and a progress line, cost against the engine alone.
// Each benchmark times the two paths in turn within one run (the machines are shared and noisy), and
// reports their ratio: "driver_over_engine" must stay about 1. "virtual_s" is how long the scan takes on
// a real line, for the pace and rates chosen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

#include "core/scan/multi_rate_scan.hpp"
#include "core/scan/scan_estimate.hpp"
#include "sim/line_description.hpp"
#include "sim/sim_converter.hpp"
#include "sim/virtual_transport.hpp"

namespace {

using namespace gw;
using Steady = std::chrono::steady_clock;

constexpr scan::Endpoint converter{0x7F030201, scan::converter_port}; // 127.3.2.1

// Time stands still: a wait never ends, and the loop's pauses cost nothing.
class FrozenClock final : public scan::Clock {
public:
    std::uint32_t tick_ms() override { return 1000; }
    void sleep_ms(std::uint32_t) override {}
};

scan::ScanRequest request(bool secondary, std::vector<std::int32_t> bauds = {2400},
                          scan::ScanPacing pacing = {}) {
    scan::ScanRequest r;
    r.type = secondary ? scan::ScanType::Secondary : scan::ScanType::Primary;
    r.converter_address = "127.3.2.1";
    r.baud = bauds.front();
    r.bauds = std::move(bauds);
    r.pacing = pacing;
    return r;
}

// The listeners the CLI gives: the device list (dropped here) and the progress tracker.
scan::ScanListeners tracked(scan::ScanProgressTracker& tracker) {
    scan::ScanListeners l;
    l.progress = [&tracker](const scan::ScanProgress& p) { tracker.progress(p); };
    l.selecting = [&tracker](const std::array<std::int32_t, 8>& mask) { tracker.selecting(mask); };
    return l;
}

double seconds(Steady::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A loop pass while waiting for an answer: the engine's own against the driver's with a single rate and
// the progress tracker, in alternating batches.
void BM_WaitingPass_EngineAgainstDriver(benchmark::State& state) {
    constexpr int batch = 1000;
    auto silent = [](auto) { return std::vector<sim::SimReply>{}; };
    FrozenClock clock;
    scan::VirtualClock vclock;
    sim::VirtualTransport engine_transport(vclock, converter, silent);
    sim::VirtualTransport driver_transport(vclock, converter, silent);
    scan::ScannedMeterList engine_slaves, driver_slaves;
    scan::ScanEngine alone(engine_slaves, engine_transport, clock);
    scan::ScanEngine driven(driver_slaves, driver_transport, clock);
    scan::MultiRateScan driver(driven, driver_slaves);
    scan::ScanProgressTracker tracker;
    alone.start(request(false), {});
    driver.start(request(false), tracked(tracker));
    alone.run_once(); // the first command is out: every pass after it waits
    driver.run_once();
    Steady::duration engine_time{}, driver_time{};
    for (auto _ : state) {
        auto t0 = Steady::now();
        for (int i = 0; i < batch; ++i)
            alone.run_once();
        auto t1 = Steady::now();
        for (int i = 0; i < batch; ++i)
            driver.run_once();
        auto t2 = Steady::now();
        engine_time += t1 - t0;
        driver_time += t2 - t1;
    }
    const double passes = static_cast<double>(state.iterations()) * batch;
    state.counters["engine_ns_per_pass"] = seconds(engine_time) / passes * 1e9;
    state.counters["driver_ns_per_pass"] = seconds(driver_time) / passes * 1e9;
    state.counters["driver_over_engine"] = seconds(driver_time) / seconds(engine_time);
    alone.abort();
    driver.abort();
}
BENCHMARK(BM_WaitingPass_EngineAgainstDriver);

sim::LineDescription load(const char* name) {
    auto line = sim::load_line(std::filesystem::path(GW_DEMO_LINE).parent_path() / name);
    if (line.failed()) throw std::runtime_error(line.message());
    return line.value();
}

struct ScanRun {
    std::uint64_t virtual_ms = 0;
    std::size_t slaves = 0;
};

ScanRun engine_scan(const sim::LineDescription& line, bool secondary) {
    scan::VirtualClock clock;
    sim::SimConverter sim(line, {.line_timing = true});
    sim::VirtualTransport transport(clock, converter, sim::converter_responder(sim));
    scan::ScannedMeterList slaves;
    scan::ScanEngine engine(slaves, transport, clock);
    engine.start(request(secondary), {});
    while (engine.scanning())
        engine.run_once();
    return {clock.elapsed(), slaves.size()};
}

ScanRun driver_scan(const sim::LineDescription& line, const scan::ScanRequest& r) {
    scan::VirtualClock clock;
    sim::SimConverter sim(line, {.line_timing = true});
    sim::VirtualTransport transport(clock, converter, sim::converter_responder(sim));
    scan::ScannedMeterList slaves;
    scan::ScanEngine engine(slaves, transport, clock);
    scan::MultiRateScan driver(engine, slaves);
    scan::ScanProgressTracker tracker;
    tracker.begin(r, 0);
    driver.start(r, tracked(tracker),
                 [&](const scan::RatePass& p) { tracker.pass_started(p, clock.elapsed()); });
    while (driver.scanning())
        driver.run_once();
    return {clock.elapsed(), slaves.size()};
}

// A whole scan of the demo line in virtual time: the engine alone against the driver with one rate
// and the tracker, in turn.
void scan_pair(benchmark::State& state, bool secondary) {
    const sim::LineDescription line = load("line.json");
    Steady::duration engine_time{}, driver_time{};
    ScanRun a, b;
    for (auto _ : state) {
        auto t0 = Steady::now();
        a = engine_scan(line, secondary);
        auto t1 = Steady::now();
        b = driver_scan(line, request(secondary));
        auto t2 = Steady::now();
        engine_time += t1 - t0;
        driver_time += t2 - t1;
    }
    if (a.virtual_ms != b.virtual_ms || a.slaves != b.slaves) state.SkipWithError("the two scans differ");
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms_per_scan"] = seconds(engine_time) / n * 1e3;
    state.counters["driver_ms_per_scan"] = seconds(driver_time) / n * 1e3;
    state.counters["driver_over_engine"] = seconds(driver_time) / seconds(engine_time);
    state.counters["virtual_s"] = static_cast<double>(a.virtual_ms) / 1000.0;
}

void BM_SecondaryScan_EngineAgainstDriver(benchmark::State& state) {
    scan_pair(state, true);
}
BENCHMARK(BM_SecondaryScan_EngineAgainstDriver)->Unit(benchmark::kMillisecond);

void BM_PrimaryScan_EngineAgainstDriver(benchmark::State& state) {
    scan_pair(state, false);
}
BENCHMARK(BM_PrimaryScan_EngineAgainstDriver)->Unit(benchmark::kMillisecond);

// The demo line's secondary scan at the fixed pause and at the pace given (ms); and the mixed-rates
// line over all three rates.
void BM_SecondaryScan_Paced(benchmark::State& state) {
    const sim::LineDescription line = load("line.json");
    scan::ScanPacing pacing;
    if (state.range(0) >= 0) pacing.pace_ms = static_cast<std::int32_t>(state.range(0));
    ScanRun r;
    for (auto _ : state)
        r = driver_scan(line, request(true, {2400}, pacing));
    state.counters["virtual_s"] = static_cast<double>(r.virtual_ms) / 1000.0;
    state.counters["slaves"] = static_cast<double>(r.slaves);
}
BENCHMARK(BM_SecondaryScan_Paced)->Arg(-1)->Arg(200)->Arg(50)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SecondaryScan_MixedRates(benchmark::State& state) {
    const sim::LineDescription line = load("mixed-rates.json");
    std::vector<std::int32_t> bauds{300, 2400, 9600};
    if (state.range(0) > 0) bauds = {static_cast<std::int32_t>(state.range(0))};
    ScanRun r;
    for (auto _ : state)
        r = driver_scan(line, request(true, bauds));
    state.counters["virtual_s"] = static_cast<double>(r.virtual_ms) / 1000.0;
    state.counters["slaves"] = static_cast<double>(r.slaves);
}
BENCHMARK(BM_SecondaryScan_MixedRates)->Arg(0)->Arg(300)->Arg(2400)->Arg(9600)->Unit(benchmark::kMillisecond);

} // namespace
