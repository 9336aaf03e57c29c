/*
 * Converts text between UTF-8, UTF-32, UTF-16, Windows-1252 and Latin-1 through one decoder,
 * next_code_point, and one encoder, append_utf8. The decoder turns each malformed byte into U+FFFD
 * and moves on by one byte, so every routine that walks UTF-8 counts and replaces bad input the
 * same way. decode_text_file picks the source encoding from a leading byte-order mark.
 */
#include "core/common/encoding.hpp"

#include <array>

namespace gw {

namespace {

constexpr char32_t replacement_char = 0xFFFD;

// Code points of Windows-1252 bytes 0x80-0x9F; the five unassigned bytes map to the C1 control of the
// same value, as the operating system's conversion does.
constexpr std::array<char32_t, 32> cp1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes one UTF-8 sequence at s[i]; advances i. Malformed input yields U+FFFD and consumes one byte.
char32_t next_code_point(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // extra is the count of continuation bytes, and min the least code point that needs this
    // length; anything smaller is an overlong form.
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return replacement_char;
    }
    // Bytes i+1 to i+extra must lie inside s; a sequence cut off by the end of the text is
    // replaced rather than read past.
    if (i + extra >= s.size()) {
        ++i;
        return replacement_char;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return replacement_char;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, values above U+10FFFF and surrogates are refused: C0 80 decodes to 0, below
    // 0x80, so it yields U+FFFD and the lone 80 then yields another.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return replacement_char;
    }
    i += extra + 1;
    return cp;
}

} // namespace

void append_utf8(std::string& out, char32_t cp) {
    // Out-of-range values and surrogates become U+FFFD. U+00E9 takes the two-byte branch:
    // 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = replacement_char;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::u32string decode_utf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
        out += next_code_point(utf8, i);
    return out;
}

std::string encode_utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text)
        append_utf8(out, cp);
    return out;
}

// Each malformed byte counts as one character, since next_code_point consumes it alone.
std::size_t utf8_length(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++n)
        next_code_point(utf8, i);
    return n;
}

// Returns the bytes of the first `characters` code points, never splitting a valid sequence; a
// shorter text comes back whole.
std::string utf8_prefix(std::string_view utf8, std::size_t characters) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < characters && i < utf8.size(); ++n)
        next_code_point(utf8, i);
    return std::string(utf8.substr(0, i));
}

std::string utf8_from_cp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        // Bytes 0xA0-0xFF have the same code points in Windows-1252 as in Latin-1; only 0x80-0x9F
        // go through the table.
        if (b < 0x80)
            out += c;
        else if (b < 0xA0)
            append_utf8(out, cp1252_high[b - 0x80]);
        else
            append_utf8(out, b);
    }
    return out;
}

std::string utf8_from_latin1(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        append_utf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string cp1252_from_utf8(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = next_code_point(utf8, i);
        // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; others are searched in
        // the table, so U+20AC becomes 0x80, and one not found becomes `replacement`.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += char(cp);
            continue;
        }
        char mapped = replacement;
        for (std::size_t k = 0; k < cp1252_high.size(); ++k)
            if (cp1252_high[k] == cp) mapped = char(0x80 + k);
        out += mapped;
    }
    return out;
}

std::string utf8_from_utf16(std::string_view bytes, bool big_endian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t k) -> char32_t {
        auto a = static_cast<unsigned char>(bytes[k]);
        auto b = static_cast<unsigned char>(bytes[k + 1]);
        return big_endian ? char32_t((a << 8) | b) : char32_t((b << 8) | a);
    };
    // An odd trailing byte is dropped.
    std::size_t n = bytes.size() / 2 * 2;
    for (std::size_t k = 0; k < n; k += 2) {
        char32_t u = unit(k);
        // A high surrogate joins a following low one: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = U+1F600, and k skips the low unit; an unpaired surrogate becomes U+FFFD.
        if (u >= 0xD800 && u <= 0xDBFF && k + 2 < n) {
            char32_t low = unit(k + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                k += 2;
                continue;
            }
        }
        append_utf8(out, (u >= 0xD800 && u <= 0xDFFF) ? replacement_char : u);
    }
    return out;
}

std::string decode_text_file(std::string_view bytes) {
    // A UTF-8 or UTF-16 mark picks the decoding and is dropped; text with no mark is read as
    // Windows-1252, so every byte maps to some character.
    if (bytes.substr(0, 3) == utf8_bom) {
        std::string_view body = bytes.substr(3);
        // Re-encode so that malformed sequences cannot travel further into the system.
        return encode_utf8(decode_utf8(body));
    }
    if (bytes.substr(0, 2) == "\xFF\xFE") return utf8_from_utf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF") return utf8_from_utf16(bytes.substr(2), true);
    return utf8_from_cp1252(bytes);
}

// Keeps the low eight bits of each code point: U+00E9 becomes 0xE9, U+20AC becomes 0xAC, and a
// malformed byte becomes 0xFD.
std::string one_byte_per_char(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
        out += char(next_code_point(utf8, i) & 0xFF);
    return out;
}

} // namespace gw
