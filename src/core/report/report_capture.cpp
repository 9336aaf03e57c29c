/*
 * Links a commissioning capture to a report's meter rows. Each wired row is paired with the first
 * unclaimed captured meter at its address, and the captured meters that no row claimed are listed.
 */
#include "core/common/paths.hpp"
#include "core/report/report_model.hpp"

namespace gw::report {

namespace {

std::string_view without_leading_zeros(std::string_view s) {
    // Always keeps one character, so "000" becomes "0" and "00123" compares equal to "123".
    while (s.size() > 1 && s.front() == '0')
        s.remove_prefix(1);
    return s;
}

bool is_at_address(const MeterRow& m, const CapturedMeter& c) {
    if (m.wireless) return false; // a scan reads the wired line only
    if (m.address_kind == "Primary") return m.address == std::to_string(c.primary_address);
    return without_leading_zeros(m.address) == without_leading_zeros(c.identification);
}

} // namespace

Status attach_capture(Report& report, const std::filesystem::path& dir) {
    Loaded<std::vector<CapturedMeter>> read = read_commissioning_capture(dir);
    // A failed read returns before any row is touched, so an earlier capture stays attached.
    if (read.failed()) return Status::failure(read.message());
    Report::Capture capture{path_utf8(dir), std::move(read.value()), {}};
    // Clearing every link first lets a new capture replace an earlier one without stale indices.
    for (MeterRow& m : report.meters)
        m.captured.reset();
    std::vector<bool> matched(capture.meters.size(), false);
    for (MeterRow& m : report.meters)
        for (std::size_t i = 0; i < capture.meters.size(); ++i)
            if (!matched[i] && is_at_address(m, capture.meters[i])) {
                m.captured = i;
                matched[i] = true;
                break;
            }
    for (std::size_t i = 0; i < matched.size(); ++i)
        if (!matched[i]) capture.unmatched.push_back(i);
    report.capture = std::move(capture);
    return Status();
}

} // namespace gw::report
