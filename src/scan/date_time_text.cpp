/*
 * Formats M-Bus date and time fields as text, choosing the layout by data-field code. Code 2 gives
 * a date, 4 a date and time, 3 a time with seconds, and 6 a weekday, date and time with seconds.
 * Bytes past the end of the data read as 0, so short input still produces text. Any other code
 * produces an empty string.
 */
#include "scan/date_time_text.hpp"

#include <array>
#include <string_view>

namespace gw::scan {

namespace {

// Always at least two digits, plus a leading hundreds digit when v is 100 or more: 7 gives "07",
// 123 gives "123". Values of 1000 or more are not fully handled.
void put2(std::string& out, unsigned v) {
    if (v >= 100) out += static_cast<char>('0' + v / 100);
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

// Day, month and year of a type G date in two bytes; types F and I carry the same in their last two.
void put_date(std::string& out, std::uint8_t lo, std::uint8_t hi) {
    put2(out, lo & 0x1F);
    out += '/';
    put2(out, hi & 0x0F);
    out += '/';
    // The seven year bits are split: three from bits 5-7 of lo and four from bits 4-7 of hi.
    // Values 0x20 and 0x30 give 1 | 24 = 25, printed as "25".
    put2(out, static_cast<unsigned>((lo >> 5) | ((hi >> 1) & 0x78)));
}

void put_time(std::string& out, unsigned hour, unsigned minute) {
    put2(out, hour);
    out += ':';
    put2(out, minute);
}

constexpr std::array<std::string_view, 8> weekdays = {"",          "Monday ", "Tuesday ",  "Wednesday ",
                                                      "Thursday ", "Friday ", "Saturday ", "Sunday "};

} // namespace

std::string date_time_text(int data_field, std::span<const std::uint8_t> data) {
    // Reads past the end as 0 instead of failing.
    auto b = [&](std::size_t i) -> unsigned { return i < data.size() ? data[i] : 0; };
    std::string out;
    switch (data_field) {
    case 2:
        put_date(out, static_cast<std::uint8_t>(b(0)), static_cast<std::uint8_t>(b(1)));
        break;
    case 4:
        put_date(out, static_cast<std::uint8_t>(b(2)), static_cast<std::uint8_t>(b(3)));
        out += ' ';
        put_time(out, b(1) & 0x1F, b(0) & 0x3F);
        break;
    case 3:
        put_time(out, b(2) & 0x1F, b(1) & 0x3F);
        out += ':';
        put2(out, b(0) & 0x3F);
        break;
    case 6:
        // A byte shifted right by 5 is always 0 to 7; weekday 0 adds no text.
        out += weekdays[b(2) >> 5];
        put_date(out, static_cast<std::uint8_t>(b(3)), static_cast<std::uint8_t>(b(4)));
        out += ' ';
        put_time(out, b(2) & 0x1F, b(1) & 0x3F);
        out += ':';
        put2(out, b(0) & 0x3F);
        break;
    default:
        break;
    }
    return out;
}

} // namespace gw::scan
