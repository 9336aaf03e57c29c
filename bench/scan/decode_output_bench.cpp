// What writing the decode output costs next to the decoding itself, as the CLI does it: each reply is
// decoded into an emptied slave list and its result tree (text) or its element of the JSON document is
// appended to a buffer, which is handed on and emptied whenever it holds 64 KiB.
// Target: the output costs at most 2 us per typical telegram, text and JSON alike. The same element
// built and written by the JSON library is measured beside them, as the reason for the hand-written writer.
//
// Decoding alone and decoding with output are timed in pairs on the same batch of replies, in
// alternating order, within one run; the counters give per telegram the median, minimum and maximum
// of the output's cost (the difference within each pair), the median of both times, and the median
// ratio of decoding with output to decoding alone. Times are the thread's processor time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "core/decoder/frame_check.hpp"
#include "core/decoder/result_json.hpp"
#include "core/decoder/result_texts.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "support/library_json.hpp"
#include "support/scan_fixture.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The thread's own processor time: on a shared machine, time spent waiting for a core is not counted.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Typical replies: heat, water, electricity and gas meters (7 to 17 records each).
const std::vector<Bytes>& replies() {
    static const std::vector<Bytes> all = {
        gw::bench::scan_fixture("heat_meter.hex"), gw::bench::scan_fixture("water_meter.hex"),
        gw::bench::scan_fixture("electricity_meter.hex"), gw::bench::scan_fixture("gas_meter.hex")};
    return all;
}

enum class Format { Text, Json, JsonLibrary };

// The element of a telegram as the JSON library builds and writes it: the floor that the streaming
// writer is measured against (what the CLI did before it streamed, less the whole document in memory).
void append_with_library(gw::scan::OutputBuffer& out, const gw::scan::ScannedMeter& s, bool complete) {
    out.append(gw::test::library_json(s, complete).dump(2));
}

constexpr std::size_t batch = 256;
constexpr std::size_t output_block = 64 * 1024;

// One batch of replies, decoded as the CLI does; with output when `format` is given. Returns the seconds.
double run_batch(const Format* format, gw::scan::ScannedMeterList& slaves, gw::scan::OutputBuffer& buffer) {
    gw::scan::TelegramListJson list(buffer);
    const double start = thread_seconds();
    for (std::size_t i = 0; i < batch; ++i) {
        const Bytes& t = replies()[i % replies().size()];
        if (!gw::scan::is_valid_telegram(t)) continue;
        slaves.clear();
        const auto r = gw::scan::decode_slave_telegram(slaves, t, true, ".");
        if (format == nullptr) {
            benchmark::DoNotOptimize(slaves.data());
            continue;
        }
        if (*format == Format::Json)
            list.decoded_telegram(slaves[r.slave_index], r.last_telegram);
        else if (*format == Format::JsonLibrary)
            append_with_library(buffer, slaves[r.slave_index], r.last_telegram);
        else
            gw::scan::append_result_tree(buffer, slaves[r.slave_index]);
        if (buffer.size() >= output_block) {
            benchmark::DoNotOptimize(buffer.data());
            buffer.clear();
        }
    }
    benchmark::ClobberMemory();
    return thread_seconds() - start;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void paired(benchmark::State& state, Format format) {
    gw::scan::ScannedMeterList slaves;
    gw::scan::OutputBuffer buffer(2 * output_block);
    std::vector<double> alone, with_output, cost, ratio;
    bool output_first = false;
    for (auto _ : state) {
        double a, w;
        if (output_first) {
            w = run_batch(&format, slaves, buffer);
            a = run_batch(nullptr, slaves, buffer);
        } else {
            a = run_batch(nullptr, slaves, buffer);
            w = run_batch(&format, slaves, buffer);
        }
        output_first = !output_first;
        state.SetIterationTime(a + w);
        alone.push_back(a / batch * 1e6);
        with_output.push_back(w / batch * 1e6);
        cost.push_back((w - a) / batch * 1e6);
        ratio.push_back(w / a);
    }
    state.counters["decode_us"] = median(alone);
    state.counters["with_output_us"] = median(with_output);
    state.counters["output_us"] = median(cost);
    state.counters["output_us_min"] = *std::min_element(cost.begin(), cost.end());
    state.counters["output_us_max"] = *std::max_element(cost.begin(), cost.end());
    state.counters["ratio"] = median(ratio);
}

void BM_DecodeWithText(benchmark::State& state) {
    paired(state, Format::Text);
}
void BM_DecodeWithJson(benchmark::State& state) {
    paired(state, Format::Json);
}

void BM_DecodeWithJsonLibrary(benchmark::State& state) {
    paired(state, Format::JsonLibrary);
}

BENCHMARK(BM_DecodeWithText)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DecodeWithJson)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DecodeWithJsonLibrary)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
