/*
 * Escapes configuration text for HTML element content. It first repairs malformed UTF-8, then
 * replaces each byte that markup or a reader would misread; html_text is the same with a fresh
 * string.
 */
#include "core/report/html_text.hpp"

#include "core/common/encoding.hpp"

namespace gw::report {

namespace {

bool is_ascii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

} // namespace

void append_html_text(std::string& out, std::string_view text) {
    // Malformed UTF-8 would reach the reader as whatever the browser makes of it; decoding turns it
    // into U+FFFD first.
    std::string valid;
    // Pure ASCII is already valid UTF-8, so only other text is decoded and re-encoded; text then
    // views valid, which must outlive the loop.
    if (!is_ascii(text)) text = valid = encode_utf8(decode_utf8(text));
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            // For example, byte 0x07 becomes U+2407 and DEL becomes U+2421; tab, line feed and
            // carriage return stay, and bytes of 0x80 and above pass unchanged.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                append_utf8(out, U'\u2400' + static_cast<unsigned char>(c));
            else if (c == 0x7F)
                append_utf8(out, U'\u2421');
            else
                out += c;
        }
    }
}

std::string html_text(std::string_view text) {
    std::string out;
    append_html_text(out, text);
    return out;
}

} // namespace gw::report
