#pragma once

#include <cstdint>

#include "core/comm/pargen.hpp"
#include "core/comm/pargen_defaults.hpp"

namespace gw::scan {

// The M-Bus line's settings a scan starts from: those the converter runs its line at, else the scan's own.
struct LineSettings {
    std::int32_t baud = pargen_defaults::scan_line.baud;
    int parity = pargen_defaults::scan_line.parity; // the scan's numbering: 0 none, 1 even, 2 odd
};

// The configuration's line (Meter_Baud, Meter_Par); a position outside its list keeps the default.
LineSettings line_settings(const ParGen& pargen);

} // namespace gw::scan
