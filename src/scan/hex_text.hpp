#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace gw::scan {

inline constexpr char hex_digits[] = "0123456789ABCDEF";

// Two upper-case hex digits per byte.
inline void append_hex(std::string& out, std::uint8_t byte) {
    const char pair[2] = {hex_digits[byte >> 4], hex_digits[byte & 0x0F]};
    out.append(pair, 2);
}

// "$XX " per byte (the DIFE and VIFE texts).
inline void append_dollar_hex_list(std::string& out, std::span<const std::uint8_t> bytes) {
    const std::size_t old = out.size();
    out.resize(old + 4 * bytes.size());
    char* p = out.data() + old;
    for (std::uint8_t b : bytes) {
        *p++ = '$';
        *p++ = hex_digits[b >> 4];
        *p++ = hex_digits[b & 0x0F];
        *p++ = ' ';
    }
}

// Bytes as hex without separators (the totdati text).
inline void append_hex_run(std::string& out, std::span<const std::uint8_t> bytes) {
    const std::size_t old = out.size();
    out.resize(old + 2 * bytes.size());
    char* p = out.data() + old;
    for (std::uint8_t b : bytes) {
        *p++ = hex_digits[b >> 4];
        *p++ = hex_digits[b & 0x0F];
    }
}

} // namespace gw::scan
