/*
 * Picks out the meters a multi-rate scan found only at rates other than the converter's line rate,
 * and writes them into one message.
 */
#include "core/scan/off_rate_meters.hpp"

#include <algorithm>

#include "core/lang/messages.hpp"

namespace gw::scan {

std::vector<OffRateMeter> off_rate_meters(const ScannedMeterList& slaves,
                                          const std::vector<std::vector<std::int32_t>>& bauds,
                                          std::int32_t line_baud) {
    std::vector<OffRateMeter> out;
    for (std::size_t i = 0; i < slaves.size() && i < bauds.size(); ++i) {
        const auto& rates = bauds[i];
        // Empty rates mark meters from before the scan; a meter that also answered at line_baud
        // can be read and is skipped.
        if (rates.empty() || std::find(rates.begin(), rates.end(), line_baud) != rates.end()) continue;
        out.push_back({slaves[i].secondary_address, rates});
    }
    return out;
}

std::string off_rate_text(const std::vector<OffRateMeter>& meters, std::int32_t line_baud,
                          const LanguageTable& t) {
    if (meters.empty()) return {};
    // Built as texts around a list. With 12345678 at 300 and 31000042 at 300 and 9600, the list
    // reads 12345678, the at-text and 300, a comma, then 31000042, the at-text and 300/9600.
    std::string out = t[msg::ScanOffRate] + std::to_string(line_baud) + t[msg::ScanOffRateList];
    for (std::size_t i = 0; i < meters.size(); ++i) {
        if (i) out += ", ";
        out += meters[i].identification + t[msg::ScanOffRateAt];
        for (std::size_t r = 0; r < meters[i].bauds.size(); ++r)
            out += (r ? "/" : "") + std::to_string(meters[i].bauds[r]);
    }
    return out + t[msg::ScanOffRateEnd];
}

} // namespace gw::scan
