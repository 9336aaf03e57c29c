// The network window with a large site: showing it (reading M_Bus.xml and filling the tree until the window
// has been painted), expanding the whole tree as the "*" key on the root does, collapsing it again, and
// closing and destroying a window whose tree is fully expanded.
//
// The expand, collapse and close figures time only the step itself (manual time); each is repeated so that
// its median, min and max can be read. Target at 20,000 variables: each under 50 ms.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include "core/mbus/network_document.hpp"
#include "core/state/app_state.hpp"
#include "sample_network.hpp"
#include "support/silent_context.hpp"
#include "ui/kit/app_context.hpp"
#include "ui/mbus/network_tree_model.hpp"
#include "ui/mbus/network_window.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int VarsPerNode = 20;

using gw::bench::NoLauncher;
using gw::bench::NoUrls;
using SilentPrompts = gw::bench::SilentPrompts;

// A configuration holding a site of `nodes` meters with VarsPerNode values each, and what a window needs.
struct Site {
    fs::path home;
    gw::AppState st;
    SilentPrompts prompts;
    NoLauncher launcher;
    NoUrls urls;
    gw::AppContext ctx{st, prompts, launcher, urls};

    explicit Site(int nodes) {
        home = fs::temp_directory_path() / ("gw-mbus-window-bench-" + std::to_string(::getpid()));
        st.set_program_dir(home);
        fs::create_directories(st.ProjectsDir / "Site" / "bin");
        st.open_project("Site");
        // A network that could not be written shows as one each benchmark finds missing.
        gw::write_network_document(st.MBusFile, gw::bench::sample_network(nodes, VarsPerNode)).ignore();
    }
    ~Site() {
        std::error_code ec;
        fs::remove_all(home, ec);
    }
};

int nodes_for(const benchmark::State& state) {
    return static_cast<int>(state.range(0)) / VarsPerNode;
}

// The window's controls, found by their names as the tests find them.
QTreeView* tree_of(gw::MBusNetworkWindow& w) {
    return w.findChild<QTreeView*>(QStringLiteral("TV_Network"));
}

void show(gw::MBusNetworkWindow& w) {
    w.on_show();
    w.show();
    QApplication::processEvents();
}

// The "*" key on the root item, then the frame that shows the result.
void expand_all(gw::MBusNetworkWindow& w) {
    QTreeView* tree = tree_of(w);
    tree->setCurrentIndex(w.model().root_index());
    QTest::keyClick(tree, Qt::Key_Asterisk);
    tree->repaint();
}

bool fully_expanded(gw::MBusNetworkWindow& w) {
    const auto& nodes = w.model().nodes();
    return !nodes.empty() && tree_of(w)->isExpanded(w.model().node_index(static_cast<int>(nodes.size()) - 1));
}

double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double vector_min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
double vector_max(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

void BM_ShowNetworkWindow(benchmark::State& state) {
    Site site(nodes_for(state));
    gw::MBusNetworkWindow w(site.ctx);
    QTreeView* tree = tree_of(w);
    for (auto _ : state) {
        w.on_show();
        w.show();
        tree->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        if (w.model().nodes().size() != static_cast<std::size_t>(nodes_for(state)))
            state.SkipWithError("not shown");
        w.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_ExpandAll(benchmark::State& state) {
    Site site(nodes_for(state));
    gw::MBusNetworkWindow w(site.ctx);
    for (auto _ : state) {
        show(w);
        const auto t0 = Clock::now();
        expand_all(w);
        state.SetIterationTime(seconds_since(t0));
        if (!fully_expanded(w)) state.SkipWithError("not expanded");
        w.hide();
    }
}

void BM_CollapseAll(benchmark::State& state) {
    Site site(nodes_for(state));
    gw::MBusNetworkWindow w(site.ctx);
    QTreeView* tree = tree_of(w);
    for (auto _ : state) {
        show(w);
        expand_all(w);
        const auto t0 = Clock::now();
        tree->collapseAll();
        tree->repaint();
        state.SetIterationTime(seconds_since(t0));
        if (fully_expanded(w)) state.SkipWithError("not collapsed");
        w.hide();
    }
}

// Collapsing the root alone (the "-" key on it) after the whole tree was expanded.
void BM_CollapseRoot(benchmark::State& state) {
    Site site(nodes_for(state));
    gw::MBusNetworkWindow w(site.ctx);
    QTreeView* tree = tree_of(w);
    for (auto _ : state) {
        show(w);
        expand_all(w);
        const auto t0 = Clock::now();
        QTest::keyClick(tree, Qt::Key_Minus);
        tree->repaint();
        state.SetIterationTime(seconds_since(t0));
        if (tree->isExpanded(w.model().root_index())) state.SkipWithError("not collapsed");
        w.hide();
    }
}

// Cancel without changes on a fully expanded tree: the window closes.
void BM_CloseExpandedWindow(benchmark::State& state) {
    Site site(nodes_for(state));
    gw::MBusNetworkWindow w(site.ctx);
    auto* cancel = w.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"));
    for (auto _ : state) {
        show(w);
        expand_all(w);
        const auto t0 = Clock::now();
        cancel->click();
        QApplication::processEvents();
        state.SetIterationTime(seconds_since(t0));
        if (w.isVisible()) state.SkipWithError("still open");
    }
}

// Destroying a window whose tree is fully expanded, as at the end of the program.
void BM_DestroyExpandedWindow(benchmark::State& state) {
    Site site(nodes_for(state));
    for (auto _ : state) {
        auto w = std::make_unique<gw::MBusNetworkWindow>(site.ctx);
        show(*w);
        expand_all(*w);
        const auto t0 = Clock::now();
        w.reset();
        QApplication::processEvents();
        state.SetIterationTime(seconds_since(t0));
    }
}

void timed_steps(benchmark::internal::Benchmark* b) {
    b->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
    b->ComputeStatistics("min", vector_min)->ComputeStatistics("max", vector_max);
    b->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_ShowNetworkWindow)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandAll)->Apply(timed_steps);
BENCHMARK(BM_CollapseAll)->Apply(timed_steps);
BENCHMARK(BM_CollapseRoot)->Apply(timed_steps);
BENCHMARK(BM_CloseExpandedWindow)->Apply(timed_steps);
BENCHMARK(BM_DestroyExpandedWindow)->Apply(timed_steps);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
