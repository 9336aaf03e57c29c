/*
 * Runs one engine scan per requested rate and merges the passes into the shared meter list.
 * start() keeps the request and begins the first pass. run_once() drives the engine, and once the
 * engine stops scanning, pass_ended() folds that pass's meters into those found earlier in this
 * scan, then either starts the next rate or drops active_. Stop and abort are also kept as flags,
 * so a pass started later still sees them.
 */
#include "core/scan/multi_rate_scan.hpp"

#include <algorithm>

namespace gw::scan {

bool same_meter(const ScannedMeter& a, const ScannedMeter& b) {
    return a.primary_address == b.primary_address && a.secondary_address == b.secondary_address &&
           a.manufacturer == b.manufacturer && a.version == b.version && a.medium == b.medium;
}

bool MultiRateScan::start(const ScanRequest& request, ScanListeners listeners,
                          std::function<void(const RatePass&)> pass_started) {
    if (scanning() || engine_.scanning()) return false;
    request_ = request;
    // A request without a rate list scans its single baud.
    if (request_.bauds.empty()) request_.bauds = {request_.baud};
    listeners_ = std::move(listeners);
    pass_started_ = std::move(pass_started);
    stop_requested_.store(false);
    abort_requested_.store(false);
    pass_ = 0;
    scan_first_slave_ = slaves_.size();
    // bauds_ keeps one entry per list meter; meters from before this scan get an empty one, which
    // off_rate_meters leaves out.
    bauds_.assign(slaves_.size(), {}); // meters already in the list came from an earlier scan
    start_pass();
    active_.store(true, std::memory_order_release);
    return true;
}

void MultiRateScan::start_pass() {
    ScanRequest pass = request_;
    pass.baud = request_.bauds[pass_];
    pass.bauds = {pass.baud};
    pass_first_slave_ = slaves_.size();
    // The engine's start clears its own stop and abort flags, which is why pending requests are
    // passed on again right after it.
    engine_.start(pass, listeners_);
    // An abort or stop asked for while the pass was starting reaches it.
    if (abort_requested_.load()) engine_.abort();
    if (stop_requested_.load()) engine_.stop();
    tell_pass_ = true;
}

void MultiRateScan::stop() {
    stop_requested_.store(true);
    engine_.stop();
}

void MultiRateScan::abort() {
    abort_requested_.store(true);
    engine_.abort();
}

void MultiRateScan::run_once() {
    if (tell_pass_ && pass_started_) {
        try {
            pass_started_({request_.bauds[pass_], pass_, request_.bauds.size()});
        } catch (...) {
        }
    }
    tell_pass_ = false;
    engine_.run_once();
    // The pass has ended when the engine has dropped while this scan is still active.
    if (scanning() && !engine_.scanning()) pass_ended();
}

bool MultiRateScan::may_go_on() const {
    if (stop_requested_.load() || abort_requested_.load() || engine_.result() != ScanEngine::Ran)
        return false;
    const auto& notices = engine_.notices();
    // Any notice whose limit ends a scan also ends the remaining rates.
    return std::none_of(notices.begin(), notices.end(),
                        [](const ScanNotice& n) { return ends_scan(n.limit); });
}

void MultiRateScan::pass_ended() {
    const std::int32_t baud = request_.bauds[pass_];
    // Meters of this pass are compared only with those found by earlier passes of this scan. A
    // repeat adds the rate to the earlier entry and is dropped, and a new one moves down to
    // `kept`. Example: pass one at 2400 finds A and B, pass two at 9600 finds B and C; B's rates
    // become 2400/9600, and C moves to index 2 with rates {9600}.
    std::size_t kept = pass_first_slave_;
    for (std::size_t i = pass_first_slave_; i < slaves_.size(); ++i) {
        const auto from = slaves_.begin() + static_cast<long>(scan_first_slave_);
        const auto to = slaves_.begin() + static_cast<long>(pass_first_slave_);
        const auto earlier =
            std::find_if(from, to, [&](const ScannedMeter& m) { return same_meter(m, slaves_[i]); });
        if (earlier != to) {
            auto& rates = bauds_[static_cast<std::size_t>(earlier - slaves_.begin())];
            if (std::find(rates.begin(), rates.end(), baud) == rates.end()) rates.push_back(baud);
            continue;
        }
        if (kept != i) slaves_[kept] = std::move(slaves_[i]);
        // Pushed in step with the kept meters, so bauds_ stays aligned with the list.
        bauds_.push_back({baud});
        ++kept;
    }
    slaves_.erase(slaves_.begin() + static_cast<long>(kept), slaves_.end());

    // Another pass starts only while rates remain and nothing has asked to end the scan.
    if (++pass_ < request_.bauds.size() && may_go_on())
        start_pass();
    else
        active_.store(false, std::memory_order_release);
}

} // namespace gw::scan
