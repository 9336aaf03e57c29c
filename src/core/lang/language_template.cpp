#include "core/lang/language_template.hpp"

#include <string_view>

#include "core/common/encoding.hpp"

namespace gw {

namespace {

constexpr std::string_view pilcrow = "\xC2\xB6"; // U+00B6 in UTF-8
constexpr std::string_view eol = "\r\n";

// Lines that do not begin with "STR", so the reader passes over them.
constexpr std::string_view header[] = {
    "; Gatewright language file.",
    "; Save a copy as LANGUAGE/<language>.lng (for example Deutsch.lng), in UTF-8 or UTF-16 with a",
    "; byte-order mark, and translate the text after each \"=\". The number is the text's index: keep it,",
    "; and keep the blank before \"=\".",
    ";   STR<index> =<text>",
    "; Anything after \"/#/\" on a line is a note for translators and is not part of the text.",
    "; Blanks at either end of a text are dropped unless the text stands between two pilcrows (\xC2\xB6):",
    ";   STR11 =\xC2\xB6Opened Configuration of the Converter : \xC2\xB6",
    "; \xC2\xB6 \xC2\xB6 is a single blank, \xC2\xB6\xC2\xB6 an empty text. \"&&\" shows a single \"&\".",
    "; A missing line, or a line without text, keeps the English text. Lines not beginning with STR are",
    "; ignored.",
};

bool is_blank_byte(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// The reader cuts a text at "/#/" and at a pilcrow and splits lines at CR and LF; such a text, or one
// that is not UTF-8, cannot come back from a language file.
bool representable(std::string_view text) {
    return text.find("/#/") == std::string_view::npos && text.find(pilcrow) == std::string_view::npos &&
           text.find_first_of("\r\n") == std::string_view::npos && encode_utf8(decode_utf8(text)) == text;
}

void append_entry(std::string& out, int index, std::string_view text) {
    out += "STR";
    out += std::to_string(index);
    out += " =";
    if (!representable(text)) {
        // An entry without text leaves the built-in text in place.
        out += " /#/ this text cannot be written in a language file; the built-in text applies";
    } else if (text.empty() || is_blank_byte(text.front()) || is_blank_byte(text.back())) {
        out += pilcrow;
        out += text;
        out += pilcrow;
    } else {
        out += text;
    }
    out += eol;
}

} // namespace

std::string language_template(const LanguageTable& table) {
    std::string out;
    out.reserve(64 * 1024);
    out += utf8_bom;
    for (std::string_view line : header) {
        out += line;
        out += eol;
    }
    out += eol;
    for (int i = 0; i < LanguageTable::Size; ++i)
        append_entry(out, i, table[i]);
    return out;
}

} // namespace gw
