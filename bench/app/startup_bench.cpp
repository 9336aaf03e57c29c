// Start-up, offscreen.
// - In the process: creating the main window (which runs the whole start-up) and its modal windows,
//   through the first frame shown. Target on the reference machine: under 100 ms.
// - As a person sees it: the whole program started with a fresh --home until its first frame, paired in
//   the same run with an empty Qt window started the same way. Target: at most 1.5 times the empty window
//   (the "ratio" counter; median, min and max over the repetitions). A window with one line of text is
//   timed alongside ("ratio_to_label"), as the empty window never loads the fonts that any text needs.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "process_start.hpp"
#include "support/silent_context.hpp"

namespace {

using gw::bench::NoLauncher;
using gw::bench::NoUrls;
using NoPrompts = gw::bench::SilentPrompts;

void BM_StartUpToFirstFrame(benchmark::State& st) {
    const auto home = std::filesystem::temp_directory_path() / "gatewright-bench-startup";
    std::filesystem::create_directories(home);
    NoPrompts prompts;
    NoLauncher launcher;
    NoUrls urls;
    for (auto _ : st) {
        gw::AppState state;
        gw::AppContext ctx{state, prompts, launcher, urls};
        gw::MainWindow w(ctx, home);
        w.attach(gw::create_dialogs(ctx, &w));
        w.show();
        if (!QTest::qWaitForWindowExposed(&w)) st.SkipWithError("window not exposed");
        QCoreApplication::processEvents();
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

// Per iteration: the program, the empty window and the window with one label, in rotating order. The
// iteration's time is the program's; the counters give each mean and the program's ratio to each floor.
void BM_ProcessStartToFirstFrame(benchmark::State& st) {
    namespace fs = std::filesystem;
    const fs::path homes =
        fs::temp_directory_path() / ("gatewright-bench-process-" + std::to_string(::getpid()));
    double total[3] = {0, 0, 0}; // program, empty window, window with a label
    int run = 0;
    auto time_one = [&](int which) {
        if (which == 0) {
            const fs::path home = homes / std::to_string(run); // fresh: the program creates it
            const auto t = gw::bench::time_to_first_frame(GW_PROGRAM_PATH, {"--home", home.string()});
            fs::remove_all(home);
            return t;
        }
        return gw::bench::time_to_first_frame(GW_EMPTY_WINDOW_PATH, which == 2
                                                                        ? std::vector<std::string>{"--label"}
                                                                        : std::vector<std::string>{});
    };
    for (auto _ : st) {
        double ms[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const int which = (k + run) % 3;
            const auto t = time_one(which);
            if (!t) {
                st.SkipWithError("no first frame");
                break;
            }
            ms[which] = t->count();
        }
        ++run;
        st.SetIterationTime(ms[0] / 1000.0);
        for (int i = 0; i < 3; ++i)
            total[i] += ms[i];
    }
    fs::remove_all(homes);
    const double n = static_cast<double>(st.iterations());
    st.counters["program_ms"] = total[0] / n;
    st.counters["empty_window_ms"] = total[1] / n;
    st.counters["label_window_ms"] = total[2] / n;
    st.counters["ratio"] = total[1] > 0 ? total[0] / total[1] : 0;
    st.counters["ratio_to_label"] = total[2] > 0 ? total[0] / total[2] : 0;
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->Repetitions(5)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
