#pragma once

#include <cstdint>
#include <string>

namespace gw::scan {

// Three-letter manufacturer text of a 16-bit manufacturer code, five bits per letter from "A" (1) to
// "Z" (26); any other letter value shows as "?".
std::string manufacturer_letters(std::uint16_t code);

} // namespace gw::scan
