#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/decoder/frame_check.hpp"
#include "support/bytes.hpp"

namespace gw::test {

// The fixed header of an RSP_UD reply.
struct Header {
    std::uint8_t a_field = 0x01;
    std::uint32_t identification = 0x12345678; // BCD digits as sent, least significant byte first
    std::uint16_t manufacturer = 0x1EF2;       // "GWR"
    std::uint8_t version = 0x01;
    std::uint8_t medium = 0x04;
    std::uint8_t access = 0x2A;
    std::uint8_t status = 0x00;
};

// A valid long frame (RSP_UD, CI 0x72) carrying the header and the given data records.
inline std::vector<std::uint8_t> telegram(std::string_view records_hex, const Header& h = {}) {
    std::vector<std::uint8_t> user{static_cast<std::uint8_t>(h.identification),
                                   static_cast<std::uint8_t>(h.identification >> 8),
                                   static_cast<std::uint8_t>(h.identification >> 16),
                                   static_cast<std::uint8_t>(h.identification >> 24),
                                   static_cast<std::uint8_t>(h.manufacturer),
                                   static_cast<std::uint8_t>(h.manufacturer >> 8),
                                   h.version,
                                   h.medium,
                                   h.access,
                                   h.status,
                                   0x00,
                                   0x00};
    const auto records = hex(records_hex);
    user.insert(user.end(), records.begin(), records.end());
    return scan::make_long_frame(0x08, h.a_field, 0x72, user);
}

// One meter whose values take 1, 2, 2, 4 and 0 registers: a 16-bit integer, a 32-bit real, variable
// lengths of 4 and 6 bytes, an 8-bit integer.
inline constexpr const char* register_meter =
    "68 2F 2F 68 08 01 72 78 56 34 12 F2 1E 01 04 2A 00 00 00 02 13 E8 03 05 2B 00 00 48 44 0D FD 0E 04 31 "
    "32 33 34 0D FD 0E 06 31 32 33 34 35 36 01 FD 17 00 D8 16";

} // namespace gw::test
