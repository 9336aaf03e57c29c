#include "core/scan/scan_notice.hpp"

namespace gw::scan {

namespace {

// Indexes of the texts.
enum : int {
    SelectionsBefore = 2440,
    SelectionsAfter = 2441,
    SlavesBefore = 2442,
    SlavesAfter = 2443,
    Meter = 2444,
    AtPrimaryAddress = 2445,
    OnlyItsFirst = 2446,
    TelegramsAfter = 2447,
    VariablesAfter = 2448,
    AndBefore = 2449,
    MoreAfter = 2450,
};

} // namespace

bool ends_scan(ScanLimit limit) {
    return limit == ScanLimit::Selections || limit == ScanLimit::Slaves;
}

std::string scan_notice_text(const ScanNotice& n, const LanguageTable& t) {
    const std::string count = std::to_string(n.count);
    switch (n.limit) {
    case ScanLimit::Selections:
        return t[SelectionsBefore] + count + t[SelectionsAfter];
    case ScanLimit::Slaves:
        return t[SlavesBefore] + count + t[SlavesAfter];
    case ScanLimit::Telegrams:
    case ScanLimit::Variables:
        return t[Meter] + n.identification + t[AtPrimaryAddress] + std::to_string(n.primary) +
               t[OnlyItsFirst] + count + t[n.limit == ScanLimit::Telegrams ? TelegramsAfter : VariablesAfter];
    }
    return {};
}

std::string scan_notices_text(const std::vector<ScanNotice>& notices, const LanguageTable& t,
                              std::size_t shown) {
    std::string out;
    for (std::size_t i = 0; i < notices.size() && i < shown; ++i) {
        if (i) out += "\n\n";
        out += scan_notice_text(notices[i], t);
    }
    if (notices.size() > shown)
        out += "\n\n" + t[AndBefore] + std::to_string(notices.size() - shown) + t[MoreAfter];
    return out;
}

} // namespace gw::scan
