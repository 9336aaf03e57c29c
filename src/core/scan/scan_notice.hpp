#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/lang/language_table.hpp"

namespace gw::scan {

// A limit of scan_limits.hpp that a scan reached.
enum class ScanLimit : std::uint8_t {
    Selections, // the search by secondary address ended: more selections than any line needs
    Slaves,     // the scan ended: more meters than a line carries
    Telegrams,  // one meter: no further telegram was read although it announced more
    Variables,  // one meter: its further values were dropped
};

struct ScanNotice {
    ScanLimit limit = ScanLimit::Selections;
    std::uint32_t count = 0;    // the limit
    std::string identification; // the meter's (Telegrams, Variables)
    std::int32_t primary = 0;   // the meter's primary address (Telegrams, Variables)

    bool operator==(const ScanNotice&) const = default;
};

// Whether the scan ended before it had gone through the whole line.
bool ends_scan(ScanLimit limit);

// The notice in the user's language.
std::string scan_notice_text(const ScanNotice& notice, const LanguageTable& texts);
// Several notices, one paragraph each, the first `shown` of them and how many more there are.
std::string scan_notices_text(const std::vector<ScanNotice>& notices, const LanguageTable& texts,
                              std::size_t shown = 5);

} // namespace gw::scan
