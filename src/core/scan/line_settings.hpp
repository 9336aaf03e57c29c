#pragma once

#include <cstdint>

#include "core/comm/pargen.hpp"
#include "core/comm/pargen_defaults.hpp"
#include "core/scan/parity.hpp"

namespace gw::scan {

// The M-Bus line's settings a scan starts from: those the converter runs its line at, else the scan's own.
struct LineSettings {
    std::int32_t baud = pargen_defaults::scan_line.baud;
    Parity parity = parity_from_device_code(pargen_defaults::scan_line.parity_code).value_or(Parity::Even);
};

// The configuration's line (Meter_Baud, Meter_Par); a position outside its list keeps the default.
LineSettings line_settings(const ParGen& pargen);

} // namespace gw::scan
