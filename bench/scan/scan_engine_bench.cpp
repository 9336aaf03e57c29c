// The scan engine's own cost. A step while waiting for an answer (what the engine does 25 times a
// second for minutes) against the 40 ms pause between steps: the "share_of_pause" counter must stay
// negligible (parts per million). Whole scans in virtual time: the real time a scan of the demo line,
// and of an empty bus, costs; "virtual_s" is how long the scan takes on a real line.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "core/scan/scan_engine.hpp"
#include "core/scan/scan_timing.hpp"
#include "sim/line_description.hpp"
#include "sim/sim_converter.hpp"
#include "sim/virtual_transport.hpp"
#ifdef GW_HAVE_UDP
#include "platform/udp_transport.hpp"
#endif

namespace {

using namespace gw;

constexpr scan::Endpoint converter{0x7F030201, scan::converter_port}; // 127.3.2.1: nobody there

bool start(scan::ScanEngine& engine, bool secondary) {
    scan::ScanRequest request;
    request.type = secondary ? scan::ScanType::Secondary : scan::ScanType::Primary;
    request.converter_address = "127.3.2.1";
    scan::ScanListeners listeners;
    listeners.progress = [](const scan::ScanProgress&) {};
    return engine.start(request, std::move(listeners));
}

// The engine waits for the converter's reply: the clock does not move, so the wait never ends.
void waiting_steps(benchmark::State& state, scan::Transport& transport) {
    scan::ScannedMeterList slaves;
    scan::VirtualClock clock;
    scan::ScanEngine engine(slaves, transport, clock);
    start(engine, false);
    engine.step(); // sends the first command
    for (auto _ : state)
        engine.step();
    // Time per step divided by the pause: elapsed / (iterations x 0.040 s).
    state.counters["share_of_pause"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (scan::step_pause_ms / 1000.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine.abort();
}

void BM_WaitingStep_VirtualTransport(benchmark::State& state) {
    scan::VirtualClock clock;
    sim::VirtualTransport transport(clock, converter, [](auto) { return std::vector<sim::SimReply>{}; });
    waiting_steps(state, transport);
}
BENCHMARK(BM_WaitingStep_VirtualTransport);

#ifdef GW_HAVE_UDP
// With the real socket each step asks the system for a datagram; the floor is that question alone.
void BM_WaitingStep_Udp(benchmark::State& state) {
    platform::UdpTransport transport;
    waiting_steps(state, transport);
}
BENCHMARK(BM_WaitingStep_Udp);

void BM_WaitingStep_UdpFloor(benchmark::State& state) {
    platform::UdpTransport transport;
    if (const Status opened = transport.open(); opened.failed()) {
        state.SkipWithError(opened.message().c_str());
        return;
    }
    std::array<std::uint8_t, scan::receive_buffer_size> buffer;
    for (auto _ : state)
        benchmark::DoNotOptimize(transport.receive(buffer));
}
BENCHMARK(BM_WaitingStep_UdpFloor);
#endif

sim::LineDescription demo_line() {
    auto load = sim::load_line(GW_DEMO_LINE);
    if (load.failed()) throw std::runtime_error(load.message());
    return load.value();
}

void scan_in_virtual_time(benchmark::State& state, const sim::LineDescription& line, sim::SimOptions options,
                          bool secondary) {
    std::uint64_t virtual_ms = 0;
    std::size_t sent = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        scan::VirtualClock clock;
        sim::SimConverter sim(line, options);
        sim::VirtualTransport transport(clock, converter, sim::converter_responder(sim));
        scan::ScannedMeterList slaves;
        scan::ScanEngine engine(slaves, transport, clock);
        start(engine, secondary);
        while (engine.scanning())
            engine.run_once();
        virtual_ms = clock.elapsed();
        sent = transport.sent().size();
        found = slaves.size();
    }
    state.counters["virtual_s"] = static_cast<double>(virtual_ms) / 1000.0;
    state.counters["datagrams"] = static_cast<double>(sent);
    state.counters["slaves"] = static_cast<double>(found);
}

void BM_SecondaryScan_DemoLine(benchmark::State& state) {
    scan_in_virtual_time(state, demo_line(), {.line_timing = true}, true);
}
BENCHMARK(BM_SecondaryScan_DemoLine)->Unit(benchmark::kMillisecond);

void BM_PrimaryScan_DemoLine(benchmark::State& state) {
    scan_in_virtual_time(state, demo_line(), {.line_timing = true}, false);
}
BENCHMARK(BM_PrimaryScan_DemoLine)->Unit(benchmark::kMillisecond);

// Nobody answers: every address waits for its time-out.
void BM_PrimaryScan_EmptyBus(benchmark::State& state) {
    scan_in_virtual_time(state, {}, {.silent_no_slave = true}, false);
}
BENCHMARK(BM_PrimaryScan_EmptyBus)->Unit(benchmark::kMillisecond);

} // namespace
