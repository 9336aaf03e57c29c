#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <ostream>
#include <string>

#include "core/lang/language_table.hpp"
#include "core/scan/scan_estimate.hpp"

namespace gw::cli {

// Where a running scan stands, on standard error: one line rewritten in place on a terminal, a line
// every few seconds otherwise, nothing when quiet. The device-list lines pass through it so that they
// never land in the middle of the line being rewritten.
class ScanProgressOutput {
public:
    ScanProgressOutput(std::ostream& err, bool terminal, bool quiet);

    // A device-list line (or a heading) on `out`, from any thread.
    void print_line(std::ostream& out, const std::string& line);
    // Called by the waiting loop, often.
    void tick(const scan::ScanStatus& status);
    // Clears the line rewritten in place.
    void finish();

    // Standard error is a terminal.
    static bool stderr_is_terminal();

private:
    void clear_locked();

    std::ostream& err_;
    bool terminal_;
    bool quiet_;
    const LanguageTable texts_;
    std::mutex mutex_;
    bool shown_ = false; // a line is being rewritten in place
    std::chrono::steady_clock::time_point last_{};
};

} // namespace gw::cli
