// The Scan & Decode result tree of a full line: 250 slaves with 40 values each (120,000 detail lines).
// Target: building and showing the tree when the scan ends (the window's own timer step, until the
// tree is painted) under 200 ms. Expanding everything, collapsing everything, expanding one slave with its
// values, ticking a slave and scrolling to the end of the fully expanded tree, and closing and destroying a
// window whose tree is fully expanded are measured beside it (the last two once took minutes, when the
// tree's index ids collided in Qt's hash tables).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include "core/decoder/frame_check.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "core/state/app_state.hpp"
#include "support/silent_context.hpp"
#include "ui/kit/app_context.hpp"
#include "ui/scan/scan_decode_window.hpp"
#include "ui/scan/scan_result_model.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int Slaves = 250;
constexpr int ValuesPerTelegram = 20; // two telegrams per slave

using gw::bench::NoLauncher;
using gw::bench::NoUrls;
using SilentPrompts = gw::bench::SilentPrompts;

// A reply of 20 values: energy, volume, power and flow with storage numbers and tariffs, one of
// them a date; `more` announces a further telegram.
std::vector<std::uint8_t> telegram(std::uint8_t address, std::uint32_t id, bool more) {
    std::vector<std::uint8_t> user{static_cast<std::uint8_t>(id),
                                   static_cast<std::uint8_t>(id >> 8),
                                   static_cast<std::uint8_t>(id >> 16),
                                   static_cast<std::uint8_t>(id >> 24),
                                   0xF2,
                                   0x1E,
                                   0x01,
                                   0x04,
                                   0x2A,
                                   0x00,
                                   0x00,
                                   0x00};
    for (int i = 0; i < ValuesPerTelegram - 1; ++i) {
        const std::uint8_t vifs[] = {0x06, 0x13, 0x2B, 0x3B};
        // DIF 4 (32-bit integer), storage number bit from the DIF, a DIFE with a tariff.
        user.insert(user.end(),
                    {static_cast<std::uint8_t>(0x84 | (i & 1) << 6), static_cast<std::uint8_t>(i % 3 << 4),
                     vifs[i % 4], static_cast<std::uint8_t>(i), 0x12, 0x34, 0x00});
    }
    user.insert(user.end(), {0x02, 0x6C, 0x3F, 0x3C}); // a date
    if (more) user.push_back(0x1F);
    return gw::scan::make_long_frame(0x08, address, 0x72, user);
}

gw::scan::ScannedMeterList full_line() {
    gw::scan::ScannedMeterList list;
    for (int s = 0; s < Slaves; ++s) {
        const auto address = static_cast<std::uint8_t>(s + 1);
        const std::uint32_t id = 0x10000000u + static_cast<std::uint32_t>(s);
        gw::scan::decode_slave_telegram(list, telegram(address, id, true), true);
        gw::scan::decode_slave_telegram(list, telegram(address, id, false), false);
    }
    return list;
}

// The window's result tree, found by its name as the tests find it.
QTreeView* result_tree(gw::ScanDecodeWindow& w) {
    return w.findChild<QTreeView*>(QStringLiteral("TV_ScanResult"));
}

// The window as it stands when a scan of a full line has ended.
struct Rig {
    fs::path home = fs::temp_directory_path() / ("gw-scan-tree-bench-" + std::to_string(::getpid()));
    gw::AppState st;
    SilentPrompts prompts;
    NoLauncher launcher;
    NoUrls urls;
    gw::AppContext ctx{st, prompts, launcher, urls};
    gw::scan::ScannedMeterList line = full_line();
    gw::ScanDecodeWindow w{ctx};
    QTreeView* tree = result_tree(w);

    Rig() {
        st.set_program_dir(home);
        w.show();
        QApplication::processEvents();
    }
    ~Rig() {
        w.hide();
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    // The slaves found, as the engine leaves them, outside the timing.
    void scan_ended() {
        w.new_scan_clicked();
        w.slaves() = line;
        QApplication::processEvents();
    }
    void paint() {
        tree->viewport()->repaint();
        QApplication::processEvents();
    }
};

Rig* the_rig = nullptr; // made once the application exists

Rig& rig() {
    return *the_rig;
}

void check_shown(benchmark::State& state, Rig& r) {
    if (r.w.model().slave_count() != Slaves || r.w.slaves()[0].values.size() != 2 * ValuesPerTelegram)
        state.SkipWithError("the tree does not show the line");
}

void BM_ShowResultTree(benchmark::State& state) {
    Rig& r = rig();
    for (auto _ : state) {
        state.PauseTiming();
        r.scan_ended();
        state.ResumeTiming();
        r.w.scan_timer_fired(); // the scan has ended: count, tree, view 3
        r.paint();
    }
    check_shown(state, r);
}

void BM_ExpandEverything(benchmark::State& state) {
    Rig& r = rig();
    for (auto _ : state) {
        state.PauseTiming();
        r.scan_ended();
        r.w.scan_timer_fired();
        r.paint();
        state.ResumeTiming();
        r.tree->expandAll();
        r.paint();
    }
    check_shown(state, r);
}

void BM_CollapseEverything(benchmark::State& state) {
    Rig& r = rig();
    for (auto _ : state) {
        state.PauseTiming();
        r.scan_ended();
        r.w.scan_timer_fired();
        r.tree->expandAll();
        r.paint();
        state.ResumeTiming();
        r.tree->collapseAll();
        r.paint();
    }
    check_shown(state, r);
}

// A second window over the same list: the rig's lets go of the list first.
void BM_CloseExpandedWindow(benchmark::State& state) {
    Rig& r = rig();
    for (auto _ : state) {
        state.PauseTiming();
        r.w.new_scan_clicked();
        auto w = std::make_unique<gw::ScanDecodeWindow>(r.ctx);
        w->show();
        w->slaves() = r.line;
        w->scan_timer_fired();
        QTreeView* tree = result_tree(*w);
        tree->expandAll();
        tree->viewport()->repaint();
        QApplication::processEvents();
        if (w->model().slave_count() != Slaves) state.SkipWithError("the tree does not show the line");
        state.ResumeTiming();
        w->close();
        w.reset();
        QApplication::processEvents();
    }
}

void BM_ExpandOneSlaveFully(benchmark::State& state) {
    Rig& r = rig();
    r.scan_ended();
    r.w.scan_timer_fired();
    r.paint();
    const QModelIndex middle = r.w.model().slave_index(Slaves / 2);
    for (auto _ : state) {
        r.tree->expandRecursively(middle);
        r.tree->scrollTo(middle, QAbstractItemView::PositionAtTop);
        r.paint();
        state.PauseTiming();
        r.tree->collapseAll();
        r.paint();
        state.ResumeTiming();
    }
    check_shown(state, r);
}

void BM_TickSlaveAndScrollToEnd(benchmark::State& state) {
    Rig& r = rig();
    r.scan_ended();
    r.w.scan_timer_fired();
    r.tree->expandAll();
    r.paint();
    bool on = false;
    for (auto _ : state) {
        r.w.model().set_slave_checked(0, on);
        on = !on;
        r.tree->scrollToBottom();
        r.paint();
        state.PauseTiming();
        r.tree->scrollToTop();
        r.paint();
        state.ResumeTiming();
    }
    check_shown(state, r);
}

template <typename T> double stat_min(const std::vector<T>& v) {
    return *std::min_element(v.begin(), v.end());
}
template <typename T> double stat_max(const std::vector<T>& v) {
    return *std::max_element(v.begin(), v.end());
}

void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(12)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return stat_min(v); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return stat_max(v); });
}

} // namespace

BENCHMARK(BM_ShowResultTree)->Apply(configure);
BENCHMARK(BM_ExpandEverything)->Apply(configure);
BENCHMARK(BM_CollapseEverything)->Apply(configure);
BENCHMARK(BM_ExpandOneSlaveFully)->Apply(configure);
BENCHMARK(BM_TickSlaveAndScrollToEnd)->Apply(configure);
BENCHMARK(BM_CloseExpandedWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Rig r;
    the_rig = &r;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
