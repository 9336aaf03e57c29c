#include "scan/bcd.hpp"

#include <algorithm>

namespace gw::scan {

std::int64_t Bcd_To_Int64(std::span<const std::uint8_t> bytes) {
    // Nine bytes of 0xFF nibbles stay below 1.7e18; a longer field would overflow.
    const std::size_t n = std::min<std::size_t>(bytes.size(), 9);
    if (n == 0) return 0;
    const bool negative = (bytes[n - 1] >> 4) == 0xF;
    std::int64_t value = 0;
    for (std::size_t i = n; i-- > 0;) {
        const std::int64_t high = (i == n - 1 && negative) ? 0 : bytes[i] >> 4;
        value = value * 100 + high * 10 + (bytes[i] & 0x0F);
    }
    return negative ? -value : value;
}

} // namespace gw::scan
