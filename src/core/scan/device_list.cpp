#include "core/scan/device_list.hpp"

#include <cstdio>

namespace gw::scan {

namespace {

constexpr std::string_view not_found = "[NOT FOUND]";

} // namespace

std::optional<std::string> device_list_line(int kind, std::uint32_t value, int found, int scan_type,
                                            const LanguageTable& texts) {
    const bool secondary = scan_type == 2;
    switch (kind) {
    case 1:
        if (secondary) return texts[1327];
        return std::nullopt;
    case 2:
        if (secondary) {
            char digits[9];
            std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(value));
            return "ID = " + std::string(digits);
        } else {
            std::string line = "ID = " + std::to_string(value) + "\t";
            if (found == 0) line += not_found;
            return line;
        }
    case 3:
        if (secondary) return texts[1328];
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace gw::scan
