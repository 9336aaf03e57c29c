#include "core/decoder/date_time_text.hpp"

#include <array>
#include <string_view>

namespace gw::scan {

namespace {

// The text is put together in a small buffer and appended once.
class Text {
public:
    void two_digits(unsigned v) {
        if (v >= 100) put('0' + v / 100);
        put('0' + v / 10 % 10);
        put('0' + v % 10);
    }
    void put(unsigned c) { buf_[n_++] = static_cast<char>(c); }
    void put(std::string_view s) {
        for (char c : s)
            buf_[n_++] = c;
    }
    // Day, month and year of a type G date in two bytes; types F and I carry the same in their last two.
    void date(unsigned lo, unsigned hi) {
        two_digits(lo & 0x1F);
        put('/');
        two_digits(hi & 0x0F);
        put('/');
        two_digits((lo >> 5) | ((hi >> 1) & 0x78));
    }
    void time(unsigned hour, unsigned minute) {
        two_digits(hour);
        put(':');
        two_digits(minute);
    }
    void append_to(std::string& out) const { out.append(buf_, n_); }

private:
    char buf_[48];
    std::size_t n_ = 0;
};

constexpr std::array<std::string_view, 8> weekdays = {"",          "Monday ", "Tuesday ",  "Wednesday ",
                                                      "Thursday ", "Friday ", "Saturday ", "Sunday "};

} // namespace

void append_date_time_text(std::string& out, int data_field, std::span<const std::uint8_t> data) {
    auto b = [&](std::size_t i) -> unsigned { return i < data.size() ? data[i] : 0; };
    Text t;
    switch (data_field) {
    case 2:
        t.date(b(0), b(1));
        break;
    case 4:
        t.date(b(2), b(3));
        t.put(' ');
        t.time(b(1) & 0x1F, b(0) & 0x3F);
        break;
    case 3:
        t.time(b(2) & 0x1F, b(1) & 0x3F);
        t.put(':');
        t.two_digits(b(0) & 0x3F);
        break;
    case 6:
        t.put(weekdays[b(2) >> 5]);
        t.date(b(3), b(4));
        t.put(' ');
        t.time(b(2) & 0x1F, b(1) & 0x3F);
        t.put(':');
        t.two_digits(b(0) & 0x3F);
        break;
    default:
        return;
    }
    t.append_to(out);
}

} // namespace gw::scan
