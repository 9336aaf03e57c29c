/*
 * Turns a 16-bit manufacturer code into three letters, five bits each, highest bits first.
 */
#include "core/decoder/manufacturer.hpp"

namespace gw::scan {

std::string manufacturer_letters(std::uint16_t code) {
    auto letter = [](unsigned v) { return v >= 1 && v <= 26 ? static_cast<char>('@' + v) : '?'; };
    return {letter((code >> 10) & 0x1F), letter((code >> 5) & 0x1F), letter(code & 0x1F)};
}

} // namespace gw::scan
