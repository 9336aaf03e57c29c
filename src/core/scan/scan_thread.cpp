/*
 * Repeats one pass on a thread of its own, gated by run and quit flags that share one mutex; each
 * setter changes a flag under the lock and then wakes the loop.
 */
#include "core/scan/scan_thread.hpp"

namespace gw::scan {

ScanThread::ScanThread(ScanEngine& engine) : ScanThread([&engine] { engine.run_once(); }) {}

// thread_ is declared after pass_, the mutex and the flags, so all of them exist before loop
// starts on the new thread.
ScanThread::ScanThread(std::function<void()> pass) : pass_(std::move(pass)), thread_([this] { loop(); }) {}

ScanThread::~ScanThread() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ScanThread::set_running(bool run) {
    {
        std::lock_guard lock(mutex_);
        run_ = run;
    }
    changed_.notify_all();
}

void ScanThread::loop() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return run_ || quit_; });
            // Quit is checked before running, so no pass starts once quit is set; the pass itself
            // runs without the lock.
            if (quit_) return;
        }
        pass_();
    }
}

} // namespace gw::scan
