/*
 * Turns a scan's baud-rate text into a list of rates. "all" expands to common_bauds; any other
 * text is split at commas, each piece must be one of mbus_bauds, and repeats are dropped in
 * first-seen order.
 */
#include "core/scan/baud_list.hpp"

#include <algorithm>
#include <cctype>

#include "core/common/parse_int.hpp"

namespace gw::scan {

bool is_mbus_baud(std::int32_t baud) {
    return std::find(mbus_bauds.begin(), mbus_bauds.end(), baud) != mbus_bauds.end();
}

namespace {

std::string_view trimmed(std::string_view t) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!t.empty() && blank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && blank(t.back()))
        t.remove_suffix(1);
    return t;
}

bool is_all(std::string_view text) {
    text = trimmed(text);
    // Blank-tolerant and case-insensitive: " ALL" and "All\t" match, "al l" does not.
    return text.size() == 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'a' &&
           std::tolower(static_cast<unsigned char>(text[1])) == 'l' &&
           std::tolower(static_cast<unsigned char>(text[2])) == 'l';
}

} // namespace

bool names_baud_list(std::string_view text) {
    return is_all(text) || text.find(',') != std::string_view::npos;
}

std::optional<std::vector<std::int32_t>> parse_baud_list(std::string_view text) {
    if (is_all(text)) return std::vector<std::int32_t>(common_bauds.begin(), common_bauds.end());

    std::vector<std::int32_t> out;
    for (;;) {
        const std::size_t comma = text.find(',');
        // substr(0, npos) takes the rest of the text, so the last piece is read like the others.
        // The bound rejects numbers above 38400 before the membership test, which keeps the int32
        // cast in range.
        const auto rate = parse_int_in(trimmed(text.substr(0, comma)), 1, mbus_bauds.back());
        if (!rate || !is_mbus_baud(static_cast<std::int32_t>(*rate))) return std::nullopt;
        const auto baud = static_cast<std::int32_t>(*rate);
        // Keeps first-seen order: "9600,300,9600" gives 9600, 300.
        if (std::find(out.begin(), out.end(), baud) == out.end()) out.push_back(baud);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

} // namespace gw::scan
