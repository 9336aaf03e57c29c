#pragma once

#include <cstdint>

#include "core/comm/pargen.hpp"

namespace gw::scan {

// The M-Bus line's settings a scan starts from: those the converter runs its line at.
struct LineSettings {
    std::int32_t baud = 2400;
    int parity = 1; // the scan's numbering: 0 none, 1 even, 2 odd
};

// The configuration's line (Meter_Baud, Meter_Par); a position outside its list keeps the default.
LineSettings line_settings(const ParGen& pargen);

} // namespace gw::scan
