#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "core/scan/scan_engine.hpp"

namespace gw::scan {

// The engine's own thread: while the run event is set it repeats the engine's loop pass (a step and
// 40 ms while scanning, 10 ms while idle); resetting the event pauses it after the pass in progress.
// The thread starts paused and ends when the object goes.
class ScanThread {
public:
    explicit ScanThread(ScanEngine& engine);
    // Repeats `pass` instead (a driver above the engine, such as MultiRateScan::run_once).
    explicit ScanThread(std::function<void()> pass);
    ~ScanThread();
    ScanThread(const ScanThread&) = delete;
    ScanThread& operator=(const ScanThread&) = delete;

    // The run event: set lets the loop go on, reset pauses it.
    void set_running(bool run);

private:
    void loop();

    std::function<void()> pass_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool run_ = false;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace gw::scan
