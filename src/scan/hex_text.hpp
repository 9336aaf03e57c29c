#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace gw::scan {

// Two upper-case hex digits per byte.
inline void append_hex(std::string& out, std::uint8_t byte) {
    constexpr char digits[] = "0123456789ABCDEF";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

// "$XX" for one byte (the DIF text).
inline std::string dollar_hex(std::uint8_t byte) {
    std::string out(1, '$');
    append_hex(out, byte);
    return out;
}

// "$XX " per byte (the DIFE and VIFE texts).
inline std::string dollar_hex_list(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 4);
    for (std::uint8_t b : bytes) {
        out += '$';
        append_hex(out, b);
        out += ' ';
    }
    return out;
}

// Bytes as hex without separators (the totdati text).
inline std::string hex_run(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes)
        append_hex(out, b);
    return out;
}

} // namespace gw::scan
