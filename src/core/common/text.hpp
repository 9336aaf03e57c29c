#pragma once

#include <string>
#include <string_view>

namespace gw {

// Blanks and control characters at either end are removed, as the system's trimming does.
std::string_view trim_view(std::string_view s);

// ASCII upper case; other characters are kept.
std::string to_upper_ascii(std::string_view s);

bool starts_with(std::string_view s, std::string_view prefix);
bool ends_with(std::string_view s, std::string_view suffix);

} // namespace gw
