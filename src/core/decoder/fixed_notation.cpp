#include "core/decoder/fixed_notation.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace gw::scan {

namespace {

// "00".."99", so that digits are written two at a time.
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> t{};
    for (std::size_t i = 0; i < 100; ++i) {
        t[2 * i] = static_cast<char>('0' + i / 10);
        t[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// Writes the decimal digits of v so that they end just before `end`.
void write_digits_before(char* end, std::uint64_t v) {
    while (v >= 100) {
        end -= 2;
        std::memcpy(end, &digit_pairs[2 * (v % 100)], 2);
        v /= 100;
    }
    if (v >= 10)
        std::memcpy(end - 2, &digit_pairs[2 * v], 2);
    else
        end[-1] = static_cast<char>('0' + v);
}

// Digits of v (> 0): its bit length times log10(2) (1233 / 4096) gives the length or one less.
int decimal_length(std::uint64_t v) {
    static constexpr std::array<std::uint64_t, 20> powers = [] {
        std::array<std::uint64_t, 20> p{};
        std::uint64_t x = 1;
        for (auto& power : p) {
            power = x;
            x *= 10;
        }
        return p;
    }();
    const int guess = static_cast<int>(std::bit_width(v) * 1233 >> 12);
    return guess + (v >= powers[static_cast<std::size_t>(guess)] ? 1 : 0);
}

} // namespace

// Each character is stored once, in place: reading back characters just stored one or two at a time,
// to move them, would stall on those stores.
bool append_fixed_notation(std::string& out, std::int64_t raw, int exponent, std::string_view separator) {
    if (raw == 0) {
        out += '0';
        return true;
    }
    std::uint64_t magnitude = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    int e = exponent;
    while (e < 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        ++e;
    }
    const int n = decimal_length(magnitude);
    const int whole = n + e;                        // digits before the separator
    if (whole > 15 || whole - 1 < -5) return false; // scientific notation

    const std::size_t sign = raw < 0 ? 1 : 0;
    const std::size_t old = out.size();
    if (e >= 0) { // the digits and e zeros
        out.resize(old + sign + static_cast<std::size_t>(whole));
        char* p = out.data() + old;
        if (sign) *p++ = '-';
        write_digits_before(p + n, magnitude);
        for (int z = 0; z < e; ++z)
            p[n + z] = '0';
        return true;
    }
    const int head = whole > 0 ? whole : 1; // "0" when there are no whole digits
    out.resize(old + sign + static_cast<std::size_t>(head) + separator.size() + static_cast<std::size_t>(-e));
    char* p = out.data() + old;
    if (sign) *p++ = '-';
    char* end = out.data() + out.size();
    char* q = end;
    for (int i = 0; i < -e; ++i) { // the decimals, and zeros before them when there are no whole digits
        *--q = static_cast<char>(i < n ? '0' + magnitude % 10 : '0');
        magnitude /= 10;
    }
    std::copy(separator.begin(), separator.end(), p + head);
    if (whole > 0)
        write_digits_before(p + whole, magnitude);
    else
        *p = '0';
    return true;
}

} // namespace gw::scan
