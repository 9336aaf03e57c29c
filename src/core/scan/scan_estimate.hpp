#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "core/lang/language_table.hpp"
#include "core/scan/multi_rate_scan.hpp"
#include "core/scan/scan_progress.hpp"

namespace gw::scan {

// The work left of a search from the part already covered: the primary scan's addresses after the one
// polled; the selections the depth-first secondary search has still to send at the levels it has
// opened, when no collision sends it deeper (meters are few against the numbers a level spans, so the
// estimate holds best where it matters, once the search has left the crowded part behind).
std::uint32_t primary_addresses_left(std::uint32_t address_polled);
std::uint32_t secondary_selections_left(const std::array<std::int32_t, 8>& mask);

// Where a scan stands, for a progress line.
struct ScanStatus {
    RatePass pass{};
    ScanType type = ScanType::Primary;
    std::optional<std::array<std::int32_t, 8>> mask{}; // the secondary search's selection being tried
    std::optional<std::uint32_t> address{};            // the primary scan's address polled last
    std::size_t found = 0;                             // meters read so far, over every pass
    std::uint64_t elapsed_ms = 0;
    std::optional<std::uint64_t> left_ms{}; // once part of the search is covered
};

// Follows a scan from the engine's notifications (on the scan thread) and tells where it stands (on
// any thread). Times are milliseconds of one clock the caller chooses.
class ScanProgressTracker {
public:
    void begin(const ScanRequest& request, std::uint64_t now_ms);
    void pass_started(const RatePass& pass, std::uint64_t now_ms);
    void progress(const ScanProgress& progress);
    void selecting(const std::array<std::int32_t, 8>& mask);

    ScanStatus status(std::uint64_t now_ms) const;

private:
    mutable std::mutex mutex_;
    ScanStatus status_;
    std::uint64_t started_ms_ = 0;
    std::uint64_t pass_started_ms_ = 0;
    std::uint64_t now_ms_ = 0; // of the last notification
    std::uint32_t done_ = 0;   // addresses polled or selections sent in this pass
    std::uint32_t left_ = 0;   // and those left
    bool pass_finished_ = false;
};

// "300 baud (1 of 3): mask 1234FFFF, 2 meter(s) found, 0:42 elapsed, about 1:10 left"; the rate only
// when several are scanned, the primary scan's "address 37 of 250".
std::string progress_text(const ScanStatus& status, const LanguageTable& texts);

// "0:42", "12:05", "1:02:09".
std::string duration_text(std::uint64_t ms);

// "1234FFFF": a wildcard digit as F, as the selection carries it.
std::string mask_text(const std::array<std::int32_t, 8>& mask);

} // namespace gw::scan
