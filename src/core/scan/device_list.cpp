/*
 * Turns one engine progress notification into the text of a device-list line: a secondary scan
 * shows its start and end texts and each identification number found, while a primary scan shows
 * each polled address and marks it when nothing answered.
 */
#include "core/scan/device_list.hpp"

#include <cstdio>

#include "core/lang/messages.hpp"

namespace gw::scan {

namespace {

constexpr std::string_view not_found = "[NOT FOUND]";

} // namespace

std::optional<std::string> device_list_line(const ScanProgress& p, const LanguageTable& texts) {
    const bool secondary = p.scan_type == ScanType::Secondary;
    switch (p.event) {
    case ScanProgress::Event::Started:
        if (secondary) return texts[msg::ScanSecondaryStarted];
        return std::nullopt;
    case ScanProgress::Event::SlavePolled:
        if (secondary) {
            char digits[9];
            // The value holds the identification number read as hex, so printing it as eight hex
            // digits gives the number back: 0x12345678 shows as ID = 12345678.
            std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(p.value));
            return "ID = " + std::string(digits);
        } else {
            std::string line = "ID = " + std::to_string(p.value) + "\t";
            if (!p.found) line += not_found;
            return line;
        }
    case ScanProgress::Event::Finished:
        if (secondary) return texts[msg::ScanSecondaryFinished];
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace gw::scan
