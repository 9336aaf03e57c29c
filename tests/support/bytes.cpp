/*
 * Builds byte vectors for test data from hex text, ASCII text, little-endian integers, runs of
 * zeros and concatenation, and reads little-endian numbers back out of a byte span.
 */
#include "support/bytes.hpp"

#include <stdexcept>
#include <string>

namespace gw::test {

Bytes hex(std::string_view text) {
    auto nibble = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw std::invalid_argument("not a hex digit in test data: \"" + std::string(text) + "\"");
    };
    Bytes out;
    // -1 means no first digit of a pair is waiting.
    int high = -1;
    for (char c : text) {
        // Blanks are skipped even between the two digits of a byte, so "2 0" gives the single byte
        // 0x20.
        if (c == ' ') continue;
        if (high < 0) {
            high = nibble(c);
        } else {
            // The waiting digit is the high half: "88" gives 8 << 4 | 8 = 0x88.
            out.push_back(static_cast<std::uint8_t>(high << 4 | nibble(c)));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits in test data: \"" + std::string(text) + "\"");
    return out;
}

Bytes ascii(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Only the low 16 bits are kept: 0x12345 gives {0x45, 0x23}.
Bytes le16(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8)};
}

Bytes le32(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

Bytes zeros(std::size_t n) {
    return Bytes(n, 0);
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Byte i weighs 256^i: {0x34, 0x12} at offset 0, width 2 gives 0x1234. Width goes up to 8, and the
// span must hold offset + width bytes.
std::uint64_t le(std::span<const std::uint8_t> b, std::size_t offset, unsigned width) {
    std::uint64_t v = 0;
    for (unsigned i = 0; i < width; ++i)
        v |= std::uint64_t(b[offset + i]) << (8 * i);
    return v;
}

} // namespace gw::test
