/*
 * Parses one signed 64-bit integer, decimal or hexadecimal, using the same digit table as hex
 * parsing; any text it cannot read in full gives no value.
 */
#include "core/common/parse_int.hpp"

#include <limits>

#include "core/common/hex_digits.hpp"

namespace gw {

namespace {

// The table gives 0 to 15 for any hex digit, so a letter in base 10 is rejected by the comparison
// with the base: 'a' gives 10, which is not below 10.
int digit_value(char c, int base) {
    const int v = hex_digit_value(c);
    return v < base ? v : -1;
}

} // namespace

std::optional<std::int64_t> parse_int(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        // "0x" needs a character after the 0, so a lone "0" stays decimal zero, while "0x" alone
        // takes the prefix and then has no digits.
        base = 16;
        i += 2;
    }

    // A sign or prefix with no digits after it is no number, for example "-" or "$".
    if (i >= text.size()) return std::nullopt;

    // Accumulate as a magnitude so that the most negative value still fits.
    constexpr std::uint64_t max_magnitude = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        int d = digit_value(text[i], base);
        if (d < 0) return std::nullopt;
        // The check comes before multiplying: with base 10, d 8 and magnitude 922337203685477580
        // the result is exactly 2^63, which passes here and is decided below by the sign.
        if (magnitude > (max_magnitude - std::uint64_t(d)) / std::uint64_t(base)) return std::nullopt;
        magnitude = magnitude * std::uint64_t(base) + std::uint64_t(d);
    }

    if (negative) {
        if (magnitude == max_magnitude) return std::numeric_limits<std::int64_t>::min();
        return -std::int64_t(magnitude);
    }
    // 2^63 fits only as a negative value, so as a positive one it is out of range.
    if (magnitude == max_magnitude) return std::nullopt;
    return std::int64_t(magnitude);
}

} // namespace gw
