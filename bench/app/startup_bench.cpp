// Start-up: creating the main window (which runs the whole start-up) and its modal windows, through
// the first frame shown, offscreen. Target on the reference machine: under 100 ms.
#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"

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

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
