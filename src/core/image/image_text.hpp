#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/common/encoding.hpp"

namespace gw::update {

// Whether a text is plain ASCII, whose bytes are already the one byte per character the images hold.
// Eight bytes at a time: every object name of a build goes through here.
inline bool is_ascii(std::string_view text) {
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        any |= word;
    }
    for (; i < text.size(); ++i)
        any |= static_cast<unsigned char>(text[i]);
    return (any & 0x8080808080808080ull) == 0;
}

// A text as the images hold it: one byte per character.
inline std::string image_text(std::string_view utf8) {
    return is_ascii(utf8) ? std::string(utf8) : one_byte_per_char(utf8);
}

} // namespace gw::update
