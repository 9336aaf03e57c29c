#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gw::scan {

// Appends raw x 10^exponent in fixed notation, as the general value format shows it, for |raw| below
// 10^15 (no rounding) and exponent in -15..15: its exact digits without trailing zeros after the
// separator. Returns false, appending nothing, when the general format shows the value in scientific
// notation (15 or more whole digits, or below 0.00001).
bool append_fixed_notation(std::string& out, std::int64_t raw, int exponent, std::string_view separator);

} // namespace gw::scan
