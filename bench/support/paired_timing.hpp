#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace gw::bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// `work` and its floor (reading the documents it starts from) timed in pairs, in alternating order, so that
// both see the same machine load and allocator state. Counters: `<floor>_ms` and `<work>_ms`, the medians of
// each side, and `ratio`, `ratio_min`, `ratio_max` of work to floor over the pairs.
template <typename Floor, typename Work>
void time_against_floor(benchmark::State& state, const std::string& floor_name, Floor floor,
                        const std::string& work_name, Work work) {
    using clock = std::chrono::steady_clock;
    const auto ms = [](clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::vector<double> floor_ms, work_ms, ratios;
    bool floor_first = true;
    for (auto _ : state) {
        clock::duration floor_time{}, work_time{};
        for (int half = 0; half < 2; ++half) {
            const auto t0 = clock::now();
            if ((half == 0) == floor_first) {
                floor();
                floor_time = clock::now() - t0;
            } else {
                work();
                work_time = clock::now() - t0;
            }
        }
        floor_first = !floor_first;
        floor_ms.push_back(ms(floor_time));
        work_ms.push_back(ms(work_time));
        ratios.push_back(ms(work_time) / ms(floor_time));
    }
    state.counters[floor_name + "_ms"] = median(floor_ms);
    state.counters[work_name + "_ms"] = median(work_ms);
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}

} // namespace gw::bench
