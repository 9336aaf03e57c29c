#include "core/decoder/bcd.hpp"

#include <algorithm>
#include <array>

namespace gw::scan {

namespace {

// The two digits of each byte as a number, so that a byte costs one look-up.
constexpr std::array<std::uint8_t, 256> byte_values = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t b = 0; b < t.size(); ++b)
        t[b] = static_cast<std::uint8_t>((b >> 4) * 10 + (b & 0x0F));
    return t;
}();

} // namespace

std::int64_t bcd_to_int64(std::span<const std::uint8_t> bytes) {
    // Nine bytes of 0xFF nibbles stay below 1.7e18; a longer field would overflow.
    const std::size_t n = std::min<std::size_t>(bytes.size(), 9);
    if (n == 0) return 0;
    const std::uint8_t top = bytes[n - 1];
    const bool negative = (top >> 4) == 0xF;
    std::int64_t value = negative ? top & 0x0F : byte_values[top];
    for (std::size_t i = n - 1; i-- > 0;)
        value = value * 100 + byte_values[bytes[i]];
    return negative ? -value : value;
}

} // namespace gw::scan
