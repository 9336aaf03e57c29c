#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/decoder/mbus_records.hpp"
#include "core/lang/language_table.hpp"

namespace gw::scan {

// A meter that answered only at other rates than the one the converter reads its line at.
struct OffRateMeter {
    std::string identification;
    std::vector<std::int32_t> bauds;
};

// The meters of a scan over several rates (`bauds` per meter, as MultiRateScan gives them) that the
// converter cannot read at `line_baud`. Meters without rates (found before) are left out.
std::vector<OffRateMeter> off_rate_meters(const ScannedMeterList& slaves,
                                          const std::vector<std::vector<std::int32_t>>& bauds,
                                          std::int32_t line_baud);

// "Some meters answered at another baud rate than the converter reads its line at (2400 baud):
// 12345678 at 300, 31000042 at 9600. Re-set these meters, ..."; empty when there are none.
std::string off_rate_text(const std::vector<OffRateMeter>& meters, std::int32_t line_baud,
                          const LanguageTable& texts);

} // namespace gw::scan
