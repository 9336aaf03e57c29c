#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/first_frame.hpp"

namespace {

using namespace std::chrono_literals;

struct PaintLog final : QWidget {
    std::vector<const char*>* log;
    explicit PaintLog(std::vector<const char*>* l) : log(l) {}
    void paintEvent(QPaintEvent*) override { log->push_back("paint"); }
};

void process_events_for(std::chrono::milliseconds span) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < span.count())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The work runs once, after the window's first paint, and not before the event loop runs.
TEST(AfterFirstFrame, RunsOnceRightAfterTheFirstPaint) {
    std::vector<const char*> log;
    PaintLog window(&log);
    window.resize(200, 100);
    window.show();
    gw::ui::after_first_frame(
        &window, [&] { log.push_back("then"); }, 10s);
    EXPECT_TRUE(log.empty() || log.back() != std::string_view("then"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    process_events_for(50ms);
    window.update();
    process_events_for(50ms);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(std::string_view(log[0]), "paint");
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const char* s) { return std::string_view(s) == "then"; }),
        1);
}

// A window that never shows still gets its work done, once the fallback has passed.
TEST(AfterFirstFrame, RunsAfterTheFallbackWithoutAFrame) {
    std::vector<const char*> log;
    PaintLog window(&log);
    int runs = 0;
    gw::ui::after_first_frame(
        &window, [&] { ++runs; }, 20ms);
    process_events_for(100ms);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.empty());
}

} // namespace
