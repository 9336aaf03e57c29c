#pragma once

#include <cstdint>

#include "core/scan/scan_request.hpp"

namespace gw::scan {

// What the engine tells while it scans, on its own thread.
struct ScanProgress {
    enum class Event : std::uint8_t {
        Started,     // polling the line begins
        SlavePolled, // a primary address polled, or a slave read by secondary address
        // The primary scan passed its last address or was stopped, or the secondary search ran to its
        // end. Not told when a secondary scan is stopped, a limit ends a scan, or a scan is aborted or
        // fails.
        Finished,
    };
    Event event = Event::Started;
    // SlavePolled: the address polled, or the identification number read as hexadecimal digits.
    std::uint32_t value = 0;
    bool found = false; // SlavePolled: something was read from the slave
    ScanType scan_type = ScanType::Primary;

    bool operator==(const ScanProgress&) const = default;
};

} // namespace gw::scan
