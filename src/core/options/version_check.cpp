/*
 * Turns version texts into integers that can be compared, and decides from the version service's
 * reply whether a newer program exists. newer_version_in_reply checks the reply's form before it
 * compares the reply's number with the running program's.
 */
#include "core/options/version_check.hpp"

#include <string>

#include "core/common/product.hpp"
#include "core/common/text.hpp"

namespace gw {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The operand Conv_Version reads: the text after the first blank, trimmed.
std::string_view version_operand(std::string_view s) {
    const std::size_t blank = s.find(' ');
    return trim_view(blank == std::string_view::npos ? s : s.substr(blank + 1));
}

// "VER. ", a digit, a dot and three digits (blanks after "VER." are allowed).
bool has_reply_form(std::string_view upper_trimmed) {
    if (!starts_with(upper_trimmed, "VER. ")) return false;
    const std::string_view v = version_operand(upper_trimmed);
    return v.size() == 5 && is_digit(v[0]) && v[1] == '.' && is_digit(v[2]) && is_digit(v[3]) &&
           is_digit(v[4]);
}

} // namespace

int Conv_Version(std::string_view Ver_str) {
    const std::string_view v = version_operand(Ver_str);
    if (v.size() < 5) return -1;
    int n = 0;
    // The character after the first is skipped unread, so "1.700" gives the digits 1, 7, 0, 0, and
    // n runs 1, 17, 170, 1700.
    for (char c : {v[0], v[2], v[3], v[4]}) {
        if (!is_digit(c)) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

int local_version() {
    return Conv_Version(product::ProgramVersion);
}

bool newer_version_in_reply(std::string_view reply) {
    const std::string r = to_upper_ascii(trim_view(reply));
    if (r.empty() || r == "VER. 0.000") return false;
    if (!has_reply_form(r)) return false;
    const int local = local_version();
    const int remote = Conv_Version(r);
    // If either side cannot be read the answer is false, and an equal version is not newer.
    return local != -1 && remote != -1 && remote > local;
}

} // namespace gw
