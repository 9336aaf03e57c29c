#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace gw::scan {

// The M-Bus baud rates the converter's line can run at.
inline constexpr std::array<std::int32_t, 8> mbus_bauds{300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

// The rates meters are commonly set to: what "all" scans.
inline constexpr std::array<std::int32_t, 3> common_bauds{300, 2400, 9600};

bool is_mbus_baud(std::int32_t baud);

// The text asks for a list of rates: "all", or rates separated by commas. Any other text is one rate.
bool names_baud_list(std::string_view text);

// "all", or rates separated by commas ("300,2400,9600", blanks allowed), each one of mbus_bauds; a rate
// given twice is scanned once. Nothing when the text is none of these.
std::optional<std::vector<std::int32_t>> parse_baud_list(std::string_view text);

} // namespace gw::scan
