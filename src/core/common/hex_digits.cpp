#include "core/common/hex_digits.hpp"

namespace gw {

HexBytes parse_hex_bytes(std::string_view text, std::vector<std::uint8_t>& out) {
    // Sized once for the longest answer and cut back at the end: no growth inside the loop.
    out.resize(text.size() / 2);
    std::size_t count = 0;
    int high = -1;
    HexBytes result;
    for (char c : text) {
        const int v = hex_digit_value(c);
        if (v < 0) {
            if (is_hex_blank(c)) continue;
            result = {HexBytes::Fault::NotHex, c};
            break;
        }
        if (high < 0) {
            high = v;
        } else {
            out[count++] = static_cast<std::uint8_t>(high << 4 | v);
            high = -1;
        }
    }
    out.resize(count);
    if (result.ok() && high >= 0) result.fault = HexBytes::Fault::OddDigits;
    return result;
}

} // namespace gw
