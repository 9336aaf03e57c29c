#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace gw::update {

using OctetTexts = std::array<std::string, 4>;

// The stored converter address is accepted when its trimmed text has exactly three "." separators and
// each trimmed part reads as an integer 0..255. Gives the four trimmed parts, or nothing.
std::optional<OctetTexts> Valid_IP(std::string_view text);

// The octet texts as typed, joined with ".".
std::string join_octets(const OctetTexts& octets);

// The address the connection check sends to: the octets as typed, each read as the system reads a number
// (leading blanks, a sign, "$" or "0x" for hexadecimal), in plain decimal. "010", " 10", "+10", "0x0A"
// and "$0A" all give 10. Nothing when an octet is not a number 0..255.
std::optional<std::string> checked_address(const OctetTexts& octets);

} // namespace gw::update
