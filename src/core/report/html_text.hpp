#pragma once

#include <string>
#include <string_view>

namespace gw::report {

// Appends a text of the configuration to HTML as written: the five characters HTML gives a meaning
// (& < > " ') as references, a control character as its Control Pictures symbol (U+2400 + code, as the
// documents write them), bytes that are not UTF-8 as U+FFFD. Everything else, non-ASCII included, as is.
void append_html_text(std::string& out, std::string_view text);
std::string html_text(std::string_view text);

} // namespace gw::report
