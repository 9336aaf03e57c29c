// Decoding throughput on typical long replies of heat, water and electricity meters (100-250 bytes).
// Target: under 2 us per telegram, frame check included (the "per_telegram" counter).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/common/hex_digits.hpp"
#include "core/decoder/frame_check.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "support/scan_fixture.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// glibc hands the free top of its heap back to the system once it exceeds 128 KiB. Dropping a scan's
// results (outside the timing) can then make the next scan fault in every page of its lists again,
// some 600 faults per scan, or not, depending only on whether small allocations happen to sit between
// the lists. What is measured here is decoding, so each scan reuses the memory of the one before.
[[maybe_unused]] const bool heap_kept = [] {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    return true;
}();

using Bytes = std::vector<std::uint8_t>;

// A heat meter that also sends twelve months of energy, volume and date history (about 240 bytes).
Bytes heat_meter_with_history() {
    std::string records = "0C 06 27 04 85 02 0C 14 35 28 61 00 0B 2D 12 03 00 0B 3B 43 06 00 0A 5A 12 07 "
                          "0A 5E 56 04 0B 61 60 25 00 04 6D 1E 0E 5A 31 02 FD 17 00 00 ";
    const char* storage[] = {"4C",    "8C 01", "CC 01", "8C 02", "CC 02", "8C 03",
                             "CC 03", "8C 04", "CC 04", "8C 05", "CC 05", "8C 06"};
    for (const char* s : storage) {
        const std::string dif(s);
        records += dif + " 06 95 39 72 02 ";
        records += dif + " 14 12 27 59 00 ";
    }
    records += "0F 01 02 03";
    Bytes user;
    gw::parse_hex_bytes("78 56 34 12 F2 1E 01 04 2A 00 00 00 " + records, user);
    return gw::scan::make_long_frame(0x08, 0x05, 0x72, user);
}

const std::vector<Bytes>& telegrams() {
    static const std::vector<Bytes> all = {
        gw::bench::scan_fixture("heat_meter.hex"), gw::bench::scan_fixture("water_meter.hex"),
        gw::bench::scan_fixture("electricity_meter.hex"), heat_meter_with_history()};
    return all;
}

// A scan's pattern: 250 replies (a full primary scan) decoded one after the other into one list.
// Reports the time per telegram, frame check included.
constexpr int replies_per_scan = 250;

void scan(benchmark::State& state, const std::vector<const Bytes*>& replies) {
    std::size_t variables = 0;
    for (auto _ : state) {
        gw::scan::ScannedMeterList slaves;
        for (int i = 0; i < replies_per_scan; ++i) {
            const Bytes& t = *replies[static_cast<std::size_t>(i) % replies.size()];
            if (gw::scan::is_valid_telegram(t)) gw::scan::decode_slave_telegram(slaves, t, true, ".");
        }
        variables = 0;
        for (const auto& s : slaves)
            variables += s.values.size();
        benchmark::DoNotOptimize(slaves);
        // Dropping the results belongs to the next scan, not to decoding.
        state.PauseTiming();
        slaves = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * replies_per_scan);
    state.counters["per_telegram"] =
        benchmark::Counter(static_cast<double>(state.iterations() * replies_per_scan),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["records"] = static_cast<double>(variables) / replies_per_scan;
}

void BM_HeatMeter(benchmark::State& state) {
    scan(state, {&telegrams()[0]});
}
void BM_WaterMeter(benchmark::State& state) {
    scan(state, {&telegrams()[1]});
}
void BM_ElectricityMeter(benchmark::State& state) {
    scan(state, {&telegrams()[2]});
}
void BM_HeatMeterWithHistory(benchmark::State& state) {
    scan(state, {&telegrams()[3]});
}
void BM_MixedScan(benchmark::State& state) {
    scan(state, {&telegrams()[0], &telegrams()[1], &telegrams()[2], &telegrams()[3]});
}

// One reply into a fresh list, which is dropped each time: the worst case for the allocator.
void BM_SingleHeatMeter(benchmark::State& state) {
    const Bytes& t = telegrams()[0];
    for (auto _ : state) {
        gw::scan::ScannedMeterList slaves;
        if (gw::scan::is_valid_telegram(t)) gw::scan::decode_slave_telegram(slaves, t, true, ".");
        benchmark::DoNotOptimize(slaves);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_HeatMeter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaterMeter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElectricityMeter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeatMeterWithHistory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixedScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleHeatMeter);

} // namespace
