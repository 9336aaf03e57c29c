#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace gw::scan {

// "00".."FF" one after the other, so that a byte's two upper-case digits are copied in one move.
inline constexpr std::array<char, 512> hex_pairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<char, 512> t{};
    for (std::size_t b = 0; b < 256; ++b) {
        t[2 * b] = digits[b >> 4];
        t[2 * b + 1] = digits[b & 0x0F];
    }
    return t;
}();

inline void put_hex(char* to, std::uint8_t byte) {
    std::memcpy(to, &hex_pairs[2 * std::size_t{byte}], 2);
}

// Two upper-case hex digits per byte.
inline void append_hex(std::string& out, std::uint8_t byte) {
    out.append(&hex_pairs[2 * std::size_t{byte}], 2);
}

// "$XX" for one byte (the DIF text), replacing what `out` held.
inline void assign_dollar_hex(std::string& out, std::uint8_t byte) {
    out.assign("$00", 3); // a constant size compiles to plain stores
    put_hex(out.data() + 1, byte);
}

// "$XX " per byte (the DIFE and VIFE texts).
inline void append_dollar_hex_list(std::string& out, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    const std::size_t old = out.size();
    out.resize(old + 4 * bytes.size());
    char* p = out.data() + old;
    for (std::uint8_t b : bytes) {
        p[0] = '$';
        put_hex(p + 1, b);
        p[3] = ' ';
        p += 4;
    }
}

// Bytes as hex without separators (the data_hex text).
inline void append_hex_run(std::string& out, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    const std::size_t old = out.size();
    out.resize(old + 2 * bytes.size());
    char* p = out.data() + old;
    for (std::uint8_t b : bytes) {
        put_hex(p, b);
        p += 2;
    }
}

} // namespace gw::scan
