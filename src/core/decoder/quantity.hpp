#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/decoder/mbus_records.hpp"

namespace gw::scan {

// The bytes of one data record that say what its value means and hold it.
struct RecordBytes {
    std::uint8_t vif = 0;
    std::span<const std::uint8_t> vifes; // every VIFE, the selector of table FB or FD included
    std::span<const std::uint8_t> data;  // the data bytes, exactly as many as the data type has
    int data_field = 0;                  // DIF bits 0..3
    int lvar = -1;                       // the LVAR of variable-length data, else -1
};

// Fills type_of_data, vife_type, type_text, value_text, value and value_kind of a variable.
void decode_quantity(const RecordBytes& record, DecodedValue& var, std::string_view decimal_separator);

} // namespace gw::scan
