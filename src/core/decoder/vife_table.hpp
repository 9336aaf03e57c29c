#pragma once

#include <cstdint>
#include <string_view>

namespace gw::scan {

// A combinable VIFE: the suffix it appends to the quantity's label, its VIFE code (0: leaves the code
// as it is), the power of ten it scales the value by, and whether it makes the value a date.
struct VifeRow {
    std::string_view suffix;
    std::int16_t code = 0;
    std::int8_t exponent = 0;
    bool date = false;
};

// Selected by the VIFE with its extension bit cleared.
const VifeRow& combinable_vife_row(std::uint8_t vife);

// The VIFE that takes the following VIFE as the argument of a second table.
inline constexpr std::uint8_t vife_second_table = 0x7C;

// Suffix of the second table (phases, absolute count); empty for arguments it does not name.
std::string_view second_table_suffix(std::uint8_t argument);

} // namespace gw::scan
