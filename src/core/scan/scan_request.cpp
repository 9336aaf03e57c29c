/*
 * Turns the typed scan fields into a ScanRequest, or into the first field refused. It also derives
 * the save options and the converter address from the same fields. The checks run in a fixed
 * order: reset byte, baud, extra time-out, pace. Each returns at once on failure, so only one
 * fault is ever reported.
 */
#include "core/scan/scan_request.hpp"

#include <limits>

#include "core/common/parse_int.hpp"
#include "core/lang/messages.hpp"
#include "core/scan/baud_list.hpp"

namespace gw::scan {

namespace {

constexpr int reset_byte_message = msg::ScanResetByteRange;

// Any text that is not a number from lo to the int32 maximum, out of range included, silently
// gives the fallback.
std::int32_t int32_or(const std::string& text, std::int32_t lo, std::int32_t fallback) {
    const auto v = parse_int_in(text, lo, std::numeric_limits<std::int32_t>::max());
    return v ? static_cast<std::int32_t>(*v) : fallback;
}

// Empty for none, else a number of milliseconds 0..hi; false for anything else.
bool read_ms(const std::string& text, std::int32_t hi, std::optional<std::int32_t>& out) {
    // Cleared first, so an empty field or a refused one leaves no value behind.
    out.reset();
    // A field of only spaces and tabs counts as empty.
    if (text.find_first_not_of(" \t") == std::string::npos) return true;
    const auto v = parse_int_in(text, 0, hi);
    if (v) out = static_cast<std::int32_t>(*v);
    return v.has_value();
}

} // namespace

std::variant<ScanRequest, ScanFieldFault> make_scan_request(const ScanFields& f) {
    ScanRequest r;
    // An empty reset byte is accepted and leaves reset_byte unset, so the reset carries no data
    // byte.
    if (f.application_reset && !f.reset_byte.empty()) {
        const auto byte = parse_int_in(f.reset_byte, 0, 255);
        if (!byte)
            return ScanFieldFault{ScanFieldFault::Field::ResetByte, CheckResult::fails(reset_byte_message)};
        r.reset_byte = static_cast<std::uint8_t>(*byte);
    }
    if (names_baud_list(f.baud)) {
        const auto list = parse_baud_list(f.baud);
        if (!list)
            return ScanFieldFault{ScanFieldFault::Field::Baud, CheckResult::fails(msg::ScanBaudListInvalid)};
        r.bauds = *list;
        r.baud = r.bauds.front();
    } else {
        // "abc" or "0" both give 2400, because a single rate must be at least 1.
        r.baud = int32_or(f.baud, 1, 2400);
        r.bauds = {r.baud};
    }
    std::optional<std::int32_t> extra;
    if (!read_ms(f.extra_timeout, max_extra_timeout_ms, extra))
        return ScanFieldFault{ScanFieldFault::Field::ExtraTimeout,
                              CheckResult::fails(msg::ScanExtraTimeoutRange)};
    r.pacing.extra_timeout_ms = extra.value_or(0);
    if (!read_ms(f.pace, max_pace_ms, r.pacing.pace_ms))
        return ScanFieldFault{ScanFieldFault::Field::Pace, CheckResult::fails(msg::ScanPaceRange)};
    r.type = f.type;
    r.converter_address = f.converter_address;
    r.parity = f.parity;
    r.snd_nke = f.snd_nke;
    r.application_reset = f.application_reset;
    // Any int32, even a negative one, is kept; only unreadable text gives 3.
    r.cut_after = int32_or(f.cut_after, std::numeric_limits<std::int32_t>::min(), 3);
    r.fixed_c_field = f.fixed_c_field;
    r.fixed_c_field_value = f.fixed_c_field_value;
    r.remote = f.remote;
    r.hex_digits = f.hex_digits;
    return r;
}

WiredSaveOptions save_options(const ScanFields& f) {
    WiredSaveOptions o;
    o.Node_ID_Type = f.type == ScanType::Secondary ? 1 : 0;
    o.Send_SND_NKE = f.snd_nke;
    o.Reset_App = f.application_reset;
    // Unlike the request, an unreadable value stays empty here; nodes_text then writes 2, the
    // frame count less one.
    o.Cut_After = parse_int(f.cut_after);
    o.Check_BCD_to_Int = f.check_bcd_to_int;
    return o;
}

std::string converter_address(const Octets& o) {
    // The octets are joined with dots exactly as typed; the address is checked only when the scan
    // starts.
    return o[0] + "." + o[1] + "." + o[2] + "." + o[3];
}

} // namespace gw::scan
