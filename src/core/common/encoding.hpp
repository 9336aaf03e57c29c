#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gw {

// Text inside the system is UTF-8. These are the conversions at its edges.

// Decodes UTF-8; malformed sequences become U+FFFD, so any byte string decodes.
std::u32string decode_utf8(std::string_view utf8);
void append_utf8(std::string& out, char32_t cp);
std::string encode_utf8(std::u32string_view text);

// Number of characters (code points) and the first n characters of a UTF-8 text.
std::size_t utf8_length(std::string_view utf8);
std::string utf8_prefix(std::string_view utf8, std::size_t characters);

// Windows-1252 <-> UTF-8. Characters that code page cannot hold become `replacement`.
std::string utf8_from_cp1252(std::string_view bytes);
std::string cp1252_from_utf8(std::string_view utf8, char replacement = '?');

// ISO-8859-1 to UTF-8: every byte is the character of the same value.
std::string utf8_from_latin1(std::string_view bytes);

// UTF-16 (either byte order) to UTF-8; unpaired surrogates become U+FFFD, an odd last byte is dropped.
std::string utf8_from_utf16(std::string_view bytes, bool big_endian);

// A text file's content to UTF-8: a byte-order mark selects UTF-8 or UTF-16 (and is removed);
// without one the bytes are Windows-1252.
std::string decode_text_file(std::string_view bytes);

// UTF-8 with a byte-order mark, as written for files that translators edit.
inline constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

// One byte per character, the low 8 bits of each code point: how texts are copied into device images.
std::string one_byte_per_char(std::string_view utf8);

} // namespace gw
