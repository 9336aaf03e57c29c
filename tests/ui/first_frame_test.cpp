#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/kit/first_frame.hpp"

namespace {

using namespace std::chrono_literals;

struct PaintLog final : QWidget {
    std::vector<const char*>* log;
    explicit PaintLog(std::vector<const char*>* l) : log(l) {}
    void paintEvent(QPaintEvent*) override { log->push_back("paint"); }
};

long count(const std::vector<const char*>& log, std::string_view what) {
    return std::count_if(log.begin(), log.end(), [&](const char* s) { return what == s; });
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(log, "then") > 0; }, 10000));
    EXPECT_EQ(std::string_view(log[0]), "paint");

    // Later frames do not run it again.
    const long paints = count(log, "paint");
    window.update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(log, "paint") > paints; }, 10000));
    EXPECT_EQ(count(log, "then"), 1);
}

// A window that never shows still gets its work done, once the fallback has passed.
TEST(AfterFirstFrame, RunsAfterTheFallbackWithoutAFrame) {
    std::vector<const char*> log;
    PaintLog window(&log);
    int runs = 0;
    gw::ui::after_first_frame(
        &window, [&] { ++runs; }, 20ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 10000));
    QTest::qWait(100); // the fallback's time again, and more: it has not run twice
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.empty());
}

} // namespace
