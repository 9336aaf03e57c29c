#pragma once

#include <cstdint>
#include <span>

namespace gw::scan {

// BCD bytes, least significant first, to a number. A high nibble 0xF in the last byte is a minus sign;
// other nibbles above 9 count with their own value. At most 9 bytes are read, which always fits.
std::int64_t bcd_to_int64(std::span<const std::uint8_t> bytes);

} // namespace gw::scan
