#pragma once

#include <cstdint>
#include <string_view>

namespace gw::scan {

// One row of a VIF table: the label, a code and the power of ten that scales the value.
// In the primary table the code is the type code (-1 for none); in tables FD and FB it is the VIFE
// code (0 for none).
struct VifRow {
    std::string_view label;
    std::int16_t code = 0;
    std::int8_t exponent = 0;
};

// Rows are selected by the byte with its extension bit cleared.
const VifRow& primary_vif_row(std::uint8_t vif);
const VifRow& fd_vife_row(std::uint8_t first_vife);
const VifRow& fb_vife_row(std::uint8_t first_vife);

// Label of a time point (VIF 0x6C, 0x6D) by its data field code; empty for other data fields.
std::string_view time_point_label(int data_field);

// Type codes that other rules look at.
inline constexpr std::int16_t type_time_point = 20;
inline constexpr std::int16_t type_plain_text_unit = 21;
inline constexpr std::int16_t type_in_vife = 19;

} // namespace gw::scan
