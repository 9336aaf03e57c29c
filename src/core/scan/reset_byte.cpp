/*
 * Validates and reads the Application Reset byte field; only a ticked reset with a non-empty field
 * is parsed, within 0..255.
 */
#include "core/scan/reset_byte.hpp"

#include "core/common/parse_int.hpp"

namespace gw::scan {

CheckResult reset_byte_check(bool reset, std::string_view text) {
    if (!reset || text.empty() || parse_int_in(text, 0, 255)) return {};
    return CheckResult::fails(1343);
}

std::int32_t reset_byte(bool reset, std::string_view text) {
    if (!reset || text.empty()) return -1;
    // Text outside 0..255 also yields -1.
    return static_cast<std::int32_t>(parse_int_in(text, 0, 255).value_or(-1));
}

} // namespace gw::scan
