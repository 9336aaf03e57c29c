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

} // namespace gw::update
