#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/scan/scan_engine.hpp"

namespace gw::scan {

// One pass of a scan over several rates.
struct RatePass {
    std::int32_t baud = 0;
    std::size_t index = 0; // from 0
    std::size_t count = 1;
};

// Scans the line once per baud rate of the request (ScanRequest::bauds), one engine scan after the
// other, each setting the converter's serial parameters, and merges the meters found: a meter that
// answers at several rates stays in the list once, with every rate. With one rate it is the engine's
// scan, step for step. A stop, an abort, a failure or a limit that ends a pass ends the whole scan.
// Threads as for the engine: one thread calls run_once(); start, stop, abort and scanning() may be
// called from another; the list and bauds() are read once scanning() has dropped.
class MultiRateScan {
public:
    MultiRateScan(ScanEngine& engine, ScannedMeterList& slaves) : engine_(engine), slaves_(slaves) {}
    MultiRateScan(const MultiRateScan&) = delete;
    MultiRateScan& operator=(const MultiRateScan&) = delete;

    // False, changing nothing, while a scan runs. `pass_started` is told of each rate's pass as it
    // begins, on the thread that calls run_once().
    bool start(const ScanRequest& request, ScanListeners listeners = {},
               std::function<void(const RatePass&)> pass_started = {});
    void stop();
    void abort();

    bool scanning() const { return active_.load(std::memory_order_acquire); }
    ScanEngine::Result result() const { return engine_.result(); }

    // The engine's loop pass; when a rate's pass has ended, the merge and the start of the next one.
    void run_once();

    // Per meter of the list, the rates it answered at in the order scanned.
    const std::vector<std::vector<std::int32_t>>& bauds() const { return bauds_; }
    // Several rates were asked for.
    bool several_rates() const { return request_.bauds.size() > 1; }

private:
    void start_pass();
    void pass_ended();
    bool may_go_on() const;

    ScanEngine& engine_;
    ScannedMeterList& slaves_;
    ScanRequest request_;
    ScanListeners listeners_;
    std::function<void(const RatePass&)> pass_started_;
    std::atomic<bool> active_{false};
    std::atomic<bool> stop_requested_{false};
    std::atomic<bool> abort_requested_{false};
    std::size_t pass_ = 0;
    std::size_t scan_first_slave_ = 0; // the first meter of the list this scan found
    std::size_t pass_first_slave_ = 0; // and this pass
    bool tell_pass_ = false;
    std::vector<std::vector<std::int32_t>> bauds_;
};

// The same meter: the same primary and secondary address, manufacturer, version and medium.
bool same_meter(const ScannedMeter& a, const ScannedMeter& b);

} // namespace gw::scan
