#include "core/common/xml_text.hpp"

#include <cstdint>

namespace gw::xml {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD"; // U+FFFD

bool is_allowed_control(unsigned char c) {
    return c == '\t' || c == '\n' || c == '\r';
}

// The character at `at`: its length in bytes, and whether XML may hold it. A byte that starts no
// well-formed UTF-8 character counts as one character on its own.
struct Character {
    std::size_t length;
    bool legal;
};

Character character_at(std::string_view s, std::size_t at) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    // Bounds-checked, so a sequence cut off at the end of the text is malformed rather than read
    // past the end.
    const auto tail = [&](std::size_t i) { return at + i < s.size() && (b(i) & 0xC0) == 0x80; };
    constexpr Character malformed{1, false};
    const unsigned char c = b(0);
    if (c < 0x80) return {1, c >= 0x20 || is_allowed_control(c)};
    // Starting at C2 excludes C0 and C1, which could only encode ASCII in two bytes (overlong).
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? Character{2, true} : malformed;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!tail(1) || !tail(2)) return malformed;
        if (c == 0xE0 && b(1) < 0xA0) return malformed;           // overlong
        if (c == 0xED && b(1) >= 0xA0) return malformed;          // a surrogate
        // EF BF BE and EF BF BF keep their length 3 but are illegal; callers then write U+FFFD in
        // their place.
        return {3, !(c == 0xEF && b(1) == 0xBF && b(2) >= 0xBE)}; // U+FFFE and U+FFFF are no characters
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!tail(1) || !tail(2) || !tail(3)) return malformed;
        if (c == 0xF0 && b(1) < 0x90) return malformed;  // overlong
        if (c == 0xF4 && b(1) >= 0x90) return malformed; // beyond U+10FFFF
        return {4, true};
    }
    return malformed;
}

void append_utf8(std::string& out, char32_t c) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

constexpr char32_t control_pictures = 0x2400;
constexpr char32_t byte_stand_ins = 0xEF00; // + the byte, 0x80-0xFF: U+EF80-U+EFFF

// The stand-in of the character that starts with `c` and that XML cannot hold.
void append_stand_in(std::string& out, unsigned char c) {
    if (c < 0x20)
        append_utf8(out, control_pictures + c);
    else if (c >= 0x80)
        append_utf8(out, byte_stand_ins + c);
    else
        out += replacement;
}

// Appends `text` with its stand-ins.
void append_legal(std::string& out, std::string_view text) {
    // Advancing by the character's length copies a multi-byte character whole and never splits it.
    for (std::size_t i = 0; i < text.size();) {
        const Character c = character_at(text, i);
        if (c.legal)
            out.append(text, i, c.length);
        else if (c.length > 1)
            out += replacement; // U+FFFE, U+FFFF
        else
            append_stand_in(out, static_cast<unsigned char>(text[i]));
        i += c.length;
    }
}

} // namespace

bool is_legal_text(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Character c = character_at(text, i);
        if (!c.legal) return false;
        i += c.length;
    }
    return true;
}

std::string legal_text(std::string_view text) {
    if (is_legal_text(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    append_legal(out, text);
    return out;
}

void append_attribute_value(std::string& out, std::string_view value) {
    // Bytes are copied only when a run ends, so a value with nothing to escape costs one append at
    // the end. Example: for "a<b", "a" is flushed at i=1, then "&lt;" is written, then "b" is
    // appended at the end.
    std::size_t plain = 0; // start of the run of bytes written as they are
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto u = static_cast<unsigned char>(value[i]);
        if (u >= 0x20 && u < 0x80 && u != '&' && u != '<' && u != '"') continue;
        // Bytes below 0x20 and the three escaped characters always take the replacement path.
        const Character c = u >= 0x80 ? character_at(value, i) : Character{1, false};
        if (c.legal) {
            // The loop's own ++i supplies the last step, hence length minus one.
            i += c.length - 1;
            continue;
        }
        out.append(value.data() + plain, i - plain);
        plain = i + c.length;
        if (u == '&')
            out += "&amp;";
        else if (u == '<')
            out += "&lt;";
        else if (u == '"')
            out += "&quot;";
        else if (is_allowed_control(u)) // kept as references: read back, a blank would take its place
            out += u == '\t' ? "&#09;" : u == '\n' ? "&#10;" : "&#13;";
        else if (c.length > 1)
            out += replacement; // U+FFFE, U+FFFF
        else
            append_stand_in(out, u);
        i += c.length - 1;
    }
    out.append(value.data() + plain, value.size() - plain);
}

// Example: EE BE 9C decodes to 0xEF9C, minus 0xEF00 gives byte 9C.
std::string restore_bytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // U+EF80-U+EFFF: EE BE 80-BF, EE BF 80-BF
        if (text[i] == '\xEE' && i + 2 < text.size() && (text[i + 1] == '\xBE' || text[i + 1] == '\xBF') &&
            (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80) {
            const char32_t c = ((0xEu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                               (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            out += static_cast<char>(c - byte_stand_ins);
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

void set_attribute(pugi::xml_node element, const char* name, std::string_view value) {
    // An existing attribute is reused, so repeated calls replace its value rather than add a
    // duplicate.
    pugi::xml_attribute a = element.attribute(name);
    if (!a) a = element.append_attribute(name);
    a.set_value(legal_text(value).c_str());
}

void set_text(pugi::xml_node element, std::string_view value) {
    element.text().set(legal_text(value).c_str());
}

namespace {

// pugixml hands out null-terminated strings, so the check ends at the first 0x00.
bool legal(const char* s) {
    return is_legal_text(s);
}

// Visits the node before its children, depth first, by recursion.
template <typename Visit> void each_node(pugi::xml_node node, Visit visit) {
    visit(node);
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        each_node(c, visit);
}

} // namespace

bool is_legal_subtree(pugi::xml_node node) {
    bool ok = true;
    each_node(node, [&](pugi::xml_node n) {
        // each_node cannot stop early, so once a value fails, the remaining nodes are only
        // skipped.
        if (!ok) return;
        ok = legal(n.name()) && legal(n.value());
        for (pugi::xml_attribute a = n.first_attribute(); ok && a; a = a.next_attribute())
            ok = legal(a.name()) && legal(a.value());
    });
    return ok;
}

void make_legal(pugi::xml_node node) {
    each_node(node, [](pugi::xml_node n) {
        // Only values that fail are rewritten; legal ones are left untouched.
        if (!legal(n.name())) n.set_name(legal_text(n.name()).c_str());
        if (!legal(n.value())) n.set_value(legal_text(n.value()).c_str());
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            if (!legal(a.name())) a.set_name(legal_text(a.name()).c_str());
            if (!legal(a.value())) a.set_value(legal_text(a.value()).c_str());
        }
    });
}

} // namespace gw::xml
