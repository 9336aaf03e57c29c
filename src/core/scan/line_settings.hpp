#pragma once

#include <cstdint>

#include "core/comm/pargen.hpp"
#include "core/scan/parity.hpp"

namespace gw::scan {

// The M-Bus line's settings a scan starts from: those the converter runs its line at.
struct LineSettings {
    std::int32_t baud = 2400;
    Parity parity = Parity::Even;
};

// The configuration's line (Meter_Baud, Meter_Par); a position outside its list keeps the default.
LineSettings line_settings(const ParGen& pargen);

} // namespace gw::scan
