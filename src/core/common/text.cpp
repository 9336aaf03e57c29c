/*
 * Small ASCII helpers for trimming, upper-casing and prefix or suffix tests on string views.
 */
#include "core/common/text.hpp"

namespace gw {

std::string_view trim_view(std::string_view s) {
    std::size_t b = 0, e = s.size();
    // Every byte up to space counts as blank, so tabs, line breaks and other control characters
    // are trimmed, while bytes of 128 and above are kept and UTF-8 sequences stay whole.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

std::string to_upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool starts_with(std::string_view s, std::string_view prefix) {
    // substr clamps to the string's length, so a prefix longer than the string simply compares
    // unequal.
    return s.substr(0, prefix.size()) == prefix;
}

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

} // namespace gw
