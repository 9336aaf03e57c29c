#pragma once

#include <string>

#include "core/lang/language_table.hpp"

namespace gw {

// The table written as a language file, the starting point for translators: UTF-8 with a byte-order
// mark, CR LF line ends, a short header, then one entry per index. Loading it over the built-in texts
// gives the table back.
std::string language_template(const LanguageTable& table);

} // namespace gw
