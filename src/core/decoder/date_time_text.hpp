#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace gw::scan {

// Date and time texts of the compound data types, every number with at least two digits:
// data field 2 (type G) "dd/mm/yy", 4 (type F) "dd/mm/yy hh:mm", 3 (type J) "hh:mm:ss",
// 6 (type I) "<weekday> dd/mm/yy hh:mm:ss". Nothing for any other data field.
void append_date_time_text(std::string& out, int data_field, std::span<const std::uint8_t> data);

} // namespace gw::scan
