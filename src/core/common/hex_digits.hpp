#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace gw {

namespace hex_detail {
inline constexpr std::array<std::int8_t, 256> digit_values = [] {
    std::array<std::int8_t, 256> t{};
    t.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        t[c] = static_cast<std::int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] = static_cast<std::int8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] = static_cast<std::int8_t>(c - 'A' + 10);
    return t;
}();
} // namespace hex_detail

// The value of a hexadecimal digit of either case, or -1 for any other character.
constexpr int hex_digit_value(char c) {
    return hex_detail::digit_values[static_cast<unsigned char>(c)];
}

// The blanks allowed between the digits of bytes written in hexadecimal: space, tab, carriage return.
constexpr bool is_hex_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Bytes written as pairs of hexadecimal digits, with blanks anywhere ("68 1F 1F 68", "681f1f68").
struct HexBytes {
    enum class Fault { None, NotHex, OddDigits };
    Fault fault = Fault::None;
    char offending = 0; // with NotHex: the first character that is neither a digit nor a blank
    bool ok() const { return fault == Fault::None; }
};
// Replaces `out` with the bytes `text` spells; with a fault `out` holds what came before it. A text of
// blanks only spells no byte and is no fault.
HexBytes parse_hex_bytes(std::string_view text, std::vector<std::uint8_t>& out);

} // namespace gw
