#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace gw::scan {

// Two upper-case hex digits per byte.
inline void append_hex(std::string& out, std::uint8_t byte) {
    constexpr char digits[] = "0123456789ABCDEF";
    const char pair[2] = {digits[byte >> 4], digits[byte & 0x0F]};
    out.append(pair, 2);
}

// "$XX " per byte (the DIFE and VIFE texts).
inline void append_dollar_hex_list(std::string& out, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    out.reserve(out.size() + bytes.size() * 4);
    for (std::uint8_t b : bytes) {
        out += '$';
        append_hex(out, b);
        out += ' ';
    }
}

// Bytes as hex without separators (the totdati text).
inline void append_hex_run(std::string& out, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    out.reserve(out.size() + bytes.size() * 2);
    for (std::uint8_t b : bytes)
        append_hex(out, b);
}

} // namespace gw::scan
