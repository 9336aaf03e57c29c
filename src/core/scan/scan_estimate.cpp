/*
 * Tracks a running scan and estimates how much of it is left, then formats that state as a line of
 * text. ScanProgressTracker takes the engine's progress and selection events under a mutex. begin
 * resets everything for a whole scan, and pass_started resets the per-pass counts for each baud
 * rate. status extrapolates the remaining time from the pace of the current pass. The text
 * functions turn a ScanStatus into words using the language table.
 */
#include "core/scan/scan_estimate.hpp"

#include <algorithm>
#include <cstdio>

#include "core/lang/messages.hpp"
#include "core/scan/scan_frames.hpp"

namespace gw::scan {

std::uint32_t primary_addresses_left(std::uint32_t address_polled) {
    // Yields 0 once the polled address reaches or passes the last one, so the unsigned subtraction
    // cannot wrap.
    return address_polled >= last_primary_address ? 0 : last_primary_address - address_polled;
}

std::uint32_t secondary_selections_left(const std::array<std::int32_t, 8>& mask) {
    std::uint32_t left = 0;
    for (const std::int32_t digit : mask) {
        // Digits after the first wildcard are not fixed yet, so only the fixed prefix counts.
        if (digit < 0) break;
        // Each fixed digit adds the digits still to try after it, and digits above 9 add nothing.
        // For example, {3, 7, -1, ...} gives (9-3)+(9-7) = 8.
        left += static_cast<std::uint32_t>(9 - std::min(digit, 9));
    }
    return left;
}

void ScanProgressTracker::begin(const ScanRequest& request, std::uint64_t now_ms) {
    std::lock_guard lock(mutex_);
    status_ = {};
    status_.type = request.type;
    // Without a list of baud rates the scan is a single pass at request.baud.
    status_.pass = {request.baud, 0, request.bauds.empty() ? 1 : request.bauds.size()};
    started_ms_ = pass_started_ms_ = now_ms;
    done_ = left_ = 0;
    pass_finished_ = false;
}

void ScanProgressTracker::pass_started(const RatePass& pass, std::uint64_t now_ms) {
    std::lock_guard lock(mutex_);
    status_.pass = pass;
    status_.mask.reset();
    status_.address.reset();
    pass_started_ms_ = now_ms;
    done_ = left_ = 0;
    pass_finished_ = false;
}

void ScanProgressTracker::progress(const ScanProgress& p) {
    std::lock_guard lock(mutex_);
    switch (p.event) {
    case ScanProgress::Event::Started:
        break;
    case ScanProgress::Event::SlavePolled:
        if (p.found) ++status_.found;
        if (p.scan_type == ScanType::Primary) {
            status_.address = p.value;
            // Addresses start at 0, so polling address 4 means 5 are done.
            done_ = p.value + 1;
            left_ = primary_addresses_left(p.value);
        }
        break;
    case ScanProgress::Event::Finished:
        pass_finished_ = true;
        break;
    }
}

void ScanProgressTracker::selecting(const std::array<std::int32_t, 8>& mask) {
    std::lock_guard lock(mutex_);
    status_.mask = mask;
    // Every selection counts as one step done, while the steps left are recomputed from the mask.
    ++done_;
    left_ = secondary_selections_left(mask);
}

ScanStatus ScanProgressTracker::status(std::uint64_t now_ms) const {
    std::lock_guard lock(mutex_);
    ScanStatus s = status_;
    s.elapsed_ms = now_ms > started_ms_ ? now_ms - started_ms_ : 0;
    // Until a step is done there is no pace to extrapolate, and done_ would divide by zero.
    if (done_ == 0 && !pass_finished_) return s;
    // The pass so far, at the pace it has gone, then the passes after it as long as this one.
    const double pass_elapsed =
        static_cast<double>(now_ms > pass_started_ms_ ? now_ms - pass_started_ms_ : 0);
    // Example: 20 s into the pass with 10 done and 30 left gives 60 s more. As pass 1 of 3, two
    // more passes of 80 s each give 220 s in all.
    const double pass_left = pass_finished_ ? 0.0 : pass_elapsed * left_ / done_;
    const double passes_after =
        static_cast<double>(s.pass.count > s.pass.index + 1 ? s.pass.count - s.pass.index - 1 : 0);
    s.left_ms = static_cast<std::uint64_t>(pass_left + passes_after * (pass_elapsed + pass_left) + 0.5);
    return s;
}

std::string duration_text(std::uint64_t ms) {
    const std::uint64_t seconds = ms / 1000;
    char text[32];
    // 3725000 ms prints "1:02:05", and 125000 ms prints "2:05".
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%llu:%02u:%02u", static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%u:%02u", static_cast<unsigned>(seconds / 60),
                      static_cast<unsigned>(seconds % 60));
    return text;
}

std::string mask_text(const std::array<std::int32_t, 8>& mask) {
    std::string out;
    for (const std::int32_t digit : mask)
        out += digit < 0 || digit > 9 ? 'F' : static_cast<char>('0' + digit);
    return out;
}

std::string progress_text(const ScanStatus& s, const LanguageTable& t) {
    std::string out;
    if (s.pass.count > 1)
        out += std::to_string(s.pass.baud) + t[msg::ScanBaudSuffix] + " (" +
               std::to_string(s.pass.index + 1) + t[msg::ScanProgressOf] + std::to_string(s.pass.count) +
               "): ";
    // A secondary mask takes precedence over a primary address.
    if (s.mask)
        out += t[msg::ScanProgressMask] + mask_text(*s.mask) + ", ";
    else if (s.address)
        out += t[msg::ScanProgressAddress] + std::to_string(*s.address) + t[msg::ScanProgressOf] +
               std::to_string(last_primary_address) + ", ";
    out += std::to_string(s.found) + t[msg::ScanProgressFound] + ", " + duration_text(s.elapsed_ms) +
           t[msg::ScanProgressElapsed];
    if (s.left_ms)
        out += ", " + t[msg::ScanProgressLeft] + duration_text(*s.left_ms) + t[msg::ScanProgressLeftEnd];
    return out;
}

} // namespace gw::scan
