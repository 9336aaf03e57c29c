/*
 * Reports a running scan's progress on standard error, throttled by a steady clock. On a terminal,
 * tick rewrites one line in place at most every 200 ms. Otherwise it appends a "progress:" line at
 * most every 5 s, and when quiet it prints nothing. One mutex serialises tick, print_line and
 * finish, and shown_ records that a rewritten line is on screen so print_line and finish erase it
 * before anything else is written.
 */
#include "cli/scan_progress_output.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace gw::cli {

namespace {

using Steady = std::chrono::steady_clock;

constexpr auto terminal_interval = std::chrono::milliseconds(200);
constexpr auto log_interval = std::chrono::seconds(5);
constexpr const char* erase_line = "\r\033[K";

} // namespace

// last_ starts at construction, so the first tick prints only once a full interval has passed.
ScanProgressOutput::ScanProgressOutput(std::ostream& err, bool terminal, bool quiet)
    : err_(err), terminal_(terminal), quiet_(quiet), last_(Steady::now()) {}

bool ScanProgressOutput::stderr_is_terminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

void ScanProgressOutput::clear_locked() {
    if (!shown_) return;
    err_ << erase_line << std::flush;
    shown_ = false;
}

void ScanProgressOutput::print_line(std::ostream& out, const std::string& line) {
    std::lock_guard lock(mutex_);
    clear_locked();
    out << line << std::endl;
}

void ScanProgressOutput::tick(const scan::ScanStatus& status) {
    if (quiet_) return;
    std::lock_guard lock(mutex_);
    const auto now = Steady::now();
    // The interval depends on the mode: a tick 150 ms after the last print is dropped on a
    // terminal, and so is one 4 s after in log mode.
    if (now - last_ < (terminal_ ? terminal_interval : log_interval)) return;
    last_ = now;
    const std::string text = scan::progress_text(status, texts_);
    if (terminal_) {
        err_ << erase_line << text << std::flush;
        shown_ = true;
    } else {
        err_ << "progress: " << text << std::endl;
    }
}

void ScanProgressOutput::finish() {
    std::lock_guard lock(mutex_);
    clear_locked();
}

} // namespace gw::cli
