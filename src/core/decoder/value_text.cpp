#include "core/decoder/value_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/decoder/fixed_notation.hpp"

namespace gw::scan {

namespace {

constexpr int max_digits = 15;

// A decimal number: sign, significant digits (no leading zeros), and the power of ten of the last one.
struct Decimal {
    bool negative = false;
    char digits[24];
    int count = 0;
    int exponent = 0;
};

void round_to_max_digits(Decimal& d) {
    if (d.count <= max_digits) return;
    const bool up = d.digits[max_digits] >= '5';
    d.exponent += d.count - max_digits;
    d.count = max_digits;
    if (!up) return;
    int i = d.count - 1;
    while (i >= 0 && d.digits[i] == '9')
        d.digits[i--] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else { // 999... rounded up to 1000...
        d.digits[0] = '1';
        for (int k = 1; k < d.count; ++k)
            d.digits[k] = '0';
        ++d.exponent;
    }
}

void append_text(std::string& out, Decimal d, std::string_view sep) {
    round_to_max_digits(d);
    while (d.count > 1 && d.digits[d.count - 1] == '0') {
        --d.count;
        ++d.exponent;
    }
    if (d.count == 1 && d.digits[0] == '0') {
        out += '0';
        return;
    }

    // What comes before the separator and what comes after it, then one append.
    char head[32];
    char tail[40];
    std::size_t h = 0;
    std::size_t t = 0;
    bool separator = false;
    auto put_digits = [](char* to, std::size_t& n, const char* from, int count) {
        std::memcpy(to + n, from, static_cast<std::size_t>(count));
        n += static_cast<std::size_t>(count);
    };

    if (d.negative) head[h++] = '-';
    const int lead = d.count - 1 + d.exponent; // power of ten of the first digit
    if (lead >= max_digits || lead < -5) {
        head[h++] = d.digits[0];
        separator = d.count > 1;
        put_digits(tail, t, d.digits + 1, d.count - 1);
        tail[t++] = 'E';
        t = static_cast<std::size_t>(std::to_chars(tail + t, tail + sizeof tail, lead).ptr - tail);
    } else if (d.exponent >= 0) {
        put_digits(head, h, d.digits, d.count);
        std::memset(head + h, '0', static_cast<std::size_t>(d.exponent));
        h += static_cast<std::size_t>(d.exponent);
    } else if (lead >= 0) {
        put_digits(head, h, d.digits, lead + 1);
        separator = true;
        put_digits(tail, t, d.digits + lead + 1, d.count - lead - 1);
    } else {
        head[h++] = '0';
        separator = true;
        std::memset(tail, '0', static_cast<std::size_t>(-lead - 1));
        t = static_cast<std::size_t>(-lead - 1);
        put_digits(tail, t, d.digits, d.count);
    }

    const std::size_t old = out.size();
    out.resize(old + h + (separator ? sep.size() : 0) + t);
    char* p = out.data() + old;
    std::memcpy(p, head, h);
    p += h;
    if (separator) {
        std::memcpy(p, sep.data(), sep.size());
        p += sep.size();
    }
    std::memcpy(p, tail, t);
}

} // namespace

void append_scaled_integer(std::string& out, std::int64_t raw, int exponent,
                           std::string_view decimal_separator) {
    constexpr std::int64_t limit = 1'000'000'000'000'000;
    if (raw > -limit && raw < limit && exponent >= -15 && exponent <= 15 &&
        append_fixed_notation(out, raw, exponent, decimal_separator))
        return;
    Decimal d;
    d.negative = raw < 0;
    const std::uint64_t magnitude =
        d.negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    d.count = static_cast<int>(std::to_chars(d.digits, d.digits + sizeof d.digits, magnitude).ptr - d.digits);
    d.exponent = exponent;
    append_text(out, d, decimal_separator);
}

std::string format_scaled_integer(std::int64_t raw, int exponent, std::string_view decimal_separator) {
    std::string out;
    append_scaled_integer(out, raw, exponent, decimal_separator);
    return out;
}

void append_value(std::string& out, long double value, std::string_view decimal_separator) {
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }

    // "d.dddddddddddddde+X": the value rounded to 15 significant digits.
    char buf[64];
    const auto [end, error] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, max_digits - 1);
    if (error != std::errc{}) {
        out += '0';
        return;
    }
    Decimal d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
    int lead = 0;
    if (p != end) std::from_chars(p + 1 + (p[1] == '+'), end, lead);
    d.exponent = lead - (d.count - 1);
    append_text(out, d, decimal_separator);
}

void append_scaled_float(std::string& out, float f, int exponent, std::string_view decimal_separator) {
    // A float is m x 2^e exactly, and with e < 0 that is m x 5^-e x 10^e. When those digits are at most
    // 15, the long double that append_value would format rounds back to exactly them (its error is far
    // below half a unit in the 15th digit), so they are written directly, sparing the costly long double
    // conversion.
    constexpr std::int64_t limit = 1'000'000'000'000'000;
    if (std::isfinite(f) && exponent >= -15 && exponent <= 15) {
        int e = 0;
        auto m = static_cast<std::int64_t>(std::ldexp(std::frexp(f, &e), 24)); // f = m x 2^(e - 24)
        e -= 24;
        while (m != 0 && m % 2 == 0) {
            m /= 2;
            ++e;
        }
        const int decimals = e < 0 ? -e : 0;
        bool fits = true;
        for (; e > 0 && fits; --e) {
            fits = m > -limit / 2 && m < limit / 2;
            m *= 2;
        }
        for (; e < 0 && fits; ++e) {
            fits = m > -limit / 5 && m < limit / 5;
            m *= 5;
        }
        if (fits) {
            append_scaled_integer(out, m, exponent - decimals, decimal_separator);
            return;
        }
    }
    append_value(out, scale_by_power_of_ten(f, exponent), decimal_separator);
}

std::string format_value(long double value, std::string_view decimal_separator) {
    std::string out;
    append_value(out, value, decimal_separator);
    return out;
}

namespace {

// Powers of ten up to 10^27 are exact in extended precision, so scaling by one rounds once.
constexpr std::array<long double, 28> powers_of_ten = [] {
    std::array<long double, 28> p{};
    long double v = 1;
    for (auto& x : p) {
        x = v;
        v *= 10;
    }
    return p;
}();

} // namespace

long double scale_by_power_of_ten(long double value, int exponent) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const long double power = magnitude < static_cast<int>(powers_of_ten.size())
                                  ? powers_of_ten[static_cast<std::size_t>(magnitude)]
                                  : std::pow(10.0L, static_cast<long double>(magnitude));
    return exponent < 0 ? value / power : value * power;
}

} // namespace gw::scan
