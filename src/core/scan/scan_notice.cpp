/*
 * Renders scan-limit notices in the user's language by joining language-table fragments around
 * counts, identifications and primary addresses. ends_scan separates the limits that stop the
 * whole scan from those affecting one meter.
 */
#include "core/scan/scan_notice.hpp"

#include "core/lang/messages.hpp"

namespace gw::scan {

bool ends_scan(ScanLimit limit) {
    // Telegrams and Variables only cut one meter short, and the scan goes on.
    return limit == ScanLimit::Selections || limit == ScanLimit::Slaves;
}

std::string scan_notice_text(const ScanNotice& n, const LanguageTable& t) {
    const std::string count = std::to_string(n.count);
    switch (n.limit) {
    case ScanLimit::Selections:
        return t[msg::ScanLimitSelections] + count + t[msg::ScanLimitSelectionsEnd];
    case ScanLimit::Slaves:
        return t[msg::ScanLimitSlaves] + count + t[msg::ScanLimitSlavesEnd];
    case ScanLimit::Telegrams:
    case ScanLimit::Variables:
        // Both per-meter limits share one sentence; only its ending depends on the limit.
        return t[msg::ScanLimitMeter] + n.identification + t[msg::ScanLimitAtPrimaryAddress] +
               std::to_string(n.primary) + t[msg::ScanLimitOnlyItsFirst] + count +
               t[n.limit == ScanLimit::Telegrams ? msg::ScanLimitTelegramsEnd : msg::ScanLimitValuesEnd];
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::string scan_notices_text(const std::vector<ScanNotice>& notices, const LanguageTable& t,
                              std::size_t shown) {
    std::string out;
    for (std::size_t i = 0; i < notices.size() && i < shown; ++i) {
        // A blank line separates paragraphs, so none goes before the first.
        if (i) out += "\n\n";
        out += scan_notice_text(notices[i], t);
    }
    // With seven notices and shown 5, five paragraphs are followed by the tail with 2.
    if (notices.size() > shown)
        out += "\n\n" + t[msg::ScanLimitAndMore] + std::to_string(notices.size() - shown) +
               t[msg::ScanLimitAndMoreEnd];
    return out;
}

} // namespace gw::scan
