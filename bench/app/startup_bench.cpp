// Start-up, offscreen.
// - In the process: creating the main window (which runs the whole start-up) and its modal windows,
//   through the first frame shown. Target on the reference machine: under 100 ms.
// - As a person sees it: the whole program started with a fresh --home until its first frame, paired in
//   the same run with an empty Qt window started the same way. Target: at most 1.5 times the empty window
//   (the "ratio" counter; median, min and max over the repetitions).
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

namespace {

struct NoPrompts final : gw::Prompts {
    void error(const std::string&) override {}
    void information(const std::string&) override {}
    bool warning_yes_no(const std::string&, gw::Answer) override { return false; }
    bool confirm_yes_no(const std::string&, gw::Answer) override { return false; }
    gw::Answer confirm_yes_no_cancel(const std::string&, gw::Answer) override { return gw::Answer::Cancel; }
    std::optional<std::filesystem::path> save_file(const std::filesystem::path&,
                                                   const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> open_file(const std::filesystem::path&,
                                                   const std::string&) override {
        return std::nullopt;
    }
};
struct NoLauncher final : gw::ProgramLauncher {
    void start(const std::filesystem::path&, const std::string&, bool, int) override {}
};
struct NoUrls final : gw::UrlOpener {
    void open(const std::string&) override {}
};

void BM_StartUpToFirstFrame(benchmark::State& st) {
    const auto home = std::filesystem::temp_directory_path() / "gatewright-bench-startup";
    std::filesystem::create_directories(home);
    NoPrompts prompts;
    NoLauncher launcher;
    NoUrls urls;
    for (auto _ : st) {
        gw::AppState state;
        gw::AppContext ctx{state, prompts, launcher, urls};
        gw::TFGatewrightFirmWare w(ctx, home);
        w.attach(gw::create_dialogs(ctx, &w));
        w.show();
        if (!QTest::qWaitForWindowExposed(&w)) st.SkipWithError("window not exposed");
        QCoreApplication::processEvents();
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

// One program and one empty window per iteration, in alternating order; the iteration's time is the
// program's.
void BM_ProcessStartToFirstFrame(benchmark::State& st) {
    namespace fs = std::filesystem;
    const fs::path homes =
        fs::temp_directory_path() / ("gatewright-bench-process-" + std::to_string(::getpid()));
    double program_ms = 0, empty_ms = 0;
    int run = 0;
    auto time_program = [&] {
        const fs::path home = homes / std::to_string(run++); // fresh: the program creates it
        const auto t = gw::bench::time_to_first_frame(GW_PROGRAM_PATH, {"--home", home.string()});
        fs::remove_all(home);
        return t;
    };
    auto time_empty = [&] { return gw::bench::time_to_first_frame(GW_EMPTY_WINDOW_PATH, {}); };
    for (auto _ : st) {
        const bool program_first = run % 2 == 0;
        auto first = program_first ? time_program() : time_empty();
        auto second = program_first ? time_empty() : time_program();
        const auto& program = program_first ? first : second;
        const auto& empty = program_first ? second : first;
        if (!program || !empty) {
            st.SkipWithError("no first frame");
            break;
        }
        st.SetIterationTime(program->count() / 1000.0);
        program_ms += program->count();
        empty_ms += empty->count();
    }
    fs::remove_all(homes);
    const double n = static_cast<double>(st.iterations());
    st.counters["program_ms"] = program_ms / n;
    st.counters["empty_window_ms"] = empty_ms / n;
    st.counters["ratio"] = empty_ms > 0 ? program_ms / empty_ms : 0;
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
