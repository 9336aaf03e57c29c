#pragma once

#include <cstdint>
#include <string_view>

#include "core/common/check_result.hpp"

namespace gw::scan {

// The byte the Application Reset sends, as the scan options give it. With the reset ticked the field is
// a number 0..255 or empty (1343); without it the field is not looked at.
CheckResult reset_byte_check(bool reset, std::string_view text);

// The byte to send, -1 for none (the reset not ticked, or the field empty). For a field that passed
// the check.
std::int32_t reset_byte(bool reset, std::string_view text);

} // namespace gw::scan
