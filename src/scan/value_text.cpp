/*
 * Turns numbers into decimal text with at most 15 significant digits and a decimal separator the
 * caller chooses. format_scaled_integer takes an integer and a power of ten. format_value takes a
 * long double, prints it with printf's %e and parses the result. Both build the same Decimal and
 * pass it to to_text, which rounds, strips trailing zeros, and picks plain or E notation.
 * scale_by_power_of_ten multiplies or divides by a power of ten, using a table of exactly held
 * powers where it can.
 */
#include "scan/value_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gw::scan {

namespace {

// Significant digits kept. The same number is the power of ten of the first digit at which to_text
// switches to E notation.
constexpr int max_digits = 15;

// A decimal number: sign, significant digits (no leading zeros), and the power of ten of the last one.
struct Decimal {
    bool negative = false;
    // 24 characters hold the 20 digits of the largest 64-bit magnitude. No terminator is kept;
    // count gives the length.
    char digits[24] = {};
    int count = 0;
    int exponent = 0;
};

// Rounds half up on the first dropped digit alone. Example: 16 digits "1234567890123456" at
// exponent 0 drop the final '6', become "123456789012346", and move to exponent 1.
void round_to_max_digits(Decimal& d) {
    if (d.count <= max_digits) return;
    const bool up = d.digits[max_digits] >= '5';
    d.exponent += d.count - max_digits;
    d.count = max_digits;
    if (!up) return;
    int i = d.count - 1;
    // Carries through trailing nines: "...1299" rounded up becomes "...1300".
    while (i >= 0 && d.digits[i] == '9')
        d.digits[i--] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else { // 999... rounded up to 1000...
        // Example: 15 nines followed by '5' at exponent 0 (about 10^16) become '1' and 14 zeros at
        // exponent 2, which is still 10^16.
        d.digits[0] = '1';
        for (int k = 1; k < d.count; ++k)
            d.digits[k] = '0';
        ++d.exponent;
    }
}

// Takes d by value, so rounding and trimming never touch the caller's Decimal.
std::string to_text(Decimal d, std::string_view sep) {
    round_to_max_digits(d);
    // Moves trailing zeros into the exponent. Example: "1200" at exponent -3 becomes "12" at
    // exponent -1, which is 1.2.
    while (d.count > 1 && d.digits[d.count - 1] == '0') {
        --d.count;
        ++d.exponent;
    }
    // A zero magnitude reaches here as the single digit "0". The sign is ignored for it, so
    // negative zero also gives "0".
    if (d.count == 1 && d.digits[0] == '0') return "0";

    std::string out;
    out.reserve(static_cast<std::size_t>(d.count) + 24);
    if (d.negative) out += '-';
    const std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
    const int lead = d.count - 1 + d.exponent; // power of ten of the first digit

    // Example: 0.0000015 is "15" at exponent -7, so lead is -6. The output is "1", the separator,
    // "5E-6".
    if (lead >= max_digits || lead < -5) {
        out += digits[0];
        if (d.count > 1) {
            out += sep;
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(lead);
        return out;
    }
    // Whole numbers get zeros padded on: "12" at exponent 3 gives "12000".
    if (d.exponent >= 0) {
        out += digits;
        out.append(static_cast<std::size_t>(d.exponent), '0');
    } else if (lead >= 0) {
        const auto whole = static_cast<std::size_t>(lead + 1);
        out += digits.substr(0, whole);
        out += sep;
        out += digits.substr(whole);
    } else {
        out += '0';
        out += sep;
        out.append(static_cast<std::size_t>(-lead - 1), '0');
        out += digits;
    }
    return out;
}

} // namespace

// Formats raw × 10^exponent. A raw value of 0 gives "0".
std::string format_scaled_integer(std::int64_t raw, int exponent, std::string_view decimal_separator) {
    Decimal d;
    d.negative = raw < 0;
    // Negating in unsigned arithmetic gives the magnitude of INT64_MIN (9223372036854775808)
    // without signed overflow.
    const std::uint64_t magnitude =
        d.negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    d.count = static_cast<int>(std::to_chars(d.digits, d.digits + sizeof d.digits, magnitude).ptr - d.digits);
    d.exponent = exponent;
    return to_text(d, decimal_separator);
}

// NaN, infinities and zero get fixed texts. Every other value goes through the same Decimal path
// as scaled integers.
std::string format_value(long double value, std::string_view decimal_separator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    // "d.dddddddddddddde+X": the value rounded to 15 significant digits.
    char buf[64];
    // A precision of 14 gives one digit before the point and 14 after: 15 significant digits,
    // rounded by printf. 1234.5 prints as "1.23450000000000e+03".
    const int n = std::snprintf(buf, sizeof buf, "%.*Le", max_digits - 1, value);
    // A failed or truncated print yields "0".
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) return "0";
    Decimal d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    // Keeps digits only, so whichever decimal point character printf wrote is skipped.
    for (; *p != 'e' && *p != '\0'; ++p)
        if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
    const int lead = *p == 'e' ? std::atoi(p + 1) : 0;
    // The last of the 15 digits is 14 places below the first. For "1.23450000000000e+03", lead 3
    // gives exponent -11. After trimming this is "12345" at -7, which prints as 1234.5.
    d.exponent = lead - (d.count - 1);
    return to_text(d, decimal_separator);
}

// Multiplies for a positive exponent and divides for a negative one. An exponent of 0 returns
// value times 1.
long double scale_by_power_of_ten(long double value, int exponent) {
    // Powers of ten up to 10^27 are exact in extended precision; dividing by an exact power rounds once.
    static const std::array<long double, 28> powers = [] {
        std::array<long double, 28> p{};
        long double v = 1;
        for (auto& x : p) {
            x = v;
            v *= 10;
        }
        return p;
    }();
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // Magnitudes of 28 or more fall back to std::pow.
    const long double power = magnitude < static_cast<int>(powers.size())
                                  ? powers[static_cast<std::size_t>(magnitude)]
                                  : std::pow(10.0L, static_cast<long double>(magnitude));
    return exponent < 0 ? value / power : value * power;
}

} // namespace gw::scan
