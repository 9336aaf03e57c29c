#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace gw {

// The one integer reader of the system: leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$" or "0x". Anything else - an empty text, trailing characters, a value
// that does not fit in 64 bits - is "no number". Callers range-check and supply their own default.
std::optional<std::int64_t> parse_int(std::string_view text);

// parse_int with the caller's default for "no number".
inline std::int64_t parse_int_or(std::string_view text, std::int64_t fallback) {
    return parse_int(text).value_or(fallback);
}

// Reads an integer and accepts it only within [lo, hi].
inline std::optional<std::int64_t> parse_int_in(std::string_view text, std::int64_t lo, std::int64_t hi) {
    auto v = parse_int(text);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

} // namespace gw
