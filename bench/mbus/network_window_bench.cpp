// Showing a large site in the network window: reading M_Bus.xml and filling the tree, until the window
// has been painted.
#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include "app/app_state.hpp"
#include "mbus/network_document.hpp"
#include "mbus/network_tree_model.hpp"
#include "mbus/network_window.hpp"
#include "sample_network.hpp"
#include "ui/app_context.hpp"

namespace {

namespace fs = std::filesystem;

struct SilentPrompts final : gw::Prompts {
    void error(const std::string&) override { std::abort(); } // the sample must always read
    void information(const std::string&) override {}
    bool warning_yes_no(const std::string&) override { return false; }
    bool confirm_yes_no(const std::string&) override { return false; }
    gw::Answer confirm_yes_no_cancel(const std::string&) override { return gw::Answer::Cancel; }
    std::optional<fs::path> save_file(const fs::path&, const std::string&) override { return {}; }
    std::optional<fs::path> open_file(const fs::path&, const std::string&) override { return {}; }
};
struct NoLauncher final : gw::ProgramLauncher {
    std::optional<std::string> start(const fs::path&, const std::string&, bool, int) override { return {}; }
};
struct NoUrls final : gw::UrlOpener {
    void open(const std::string&) override {}
};

void BM_ShowNetworkWindow(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const fs::path home = fs::temp_directory_path() / ("gw-mbus-window-bench-" + std::to_string(::getpid()));
    gw::AppState st;
    st.set_program_dir(home);
    fs::create_directories(st.ProjectsDir / "Site" / "bin");
    st.open_project("Site");
    gw::write_network(st.MBusFile, gw::bench::sample_network(nodes, 20));
    SilentPrompts prompts;
    NoLauncher launcher;
    NoUrls urls;
    gw::AppContext ctx{st, prompts, launcher, urls};
    gw::TFMeter_Bus w(ctx);

    for (auto _ : state) {
        w.FormShow();
        w.show();
        w.TV_Network->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        if (w.model().nodes().size() != static_cast<std::size_t>(nodes)) state.SkipWithError("not shown");
        w.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    std::error_code ec;
    fs::remove_all(home, ec);
}

} // namespace

BENCHMARK(BM_ShowNetworkWindow)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
