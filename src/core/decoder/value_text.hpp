#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gw::scan {

// Value texts in general format: at most 15 significant digits, no trailing zeros, an integral value
// without separator; fixed notation from 0.00001 up to 15 integral digits, otherwise scientific as in
// "1.5E17" or "2.5E-7". The decimal separator is the caller's ("." in the CLI, the locale's in windows).

// An integer times a power of ten, formatted from its exact decimal digits (so 12345 x 10^-3 is
// "12.345"); beyond 15 significant digits it is rounded half away from zero.
std::string format_scaled_integer(std::int64_t raw, int exponent, std::string_view decimal_separator);
void append_scaled_integer(std::string& out, std::int64_t raw, int exponent,
                           std::string_view decimal_separator);

// Any value; "NAN", "INF" and "-INF" for the values that are not finite.
std::string format_value(long double value, std::string_view decimal_separator);
void append_value(std::string& out, long double value, std::string_view decimal_separator);

// f x 10^exponent, the text being that of append_value(scale_by_power_of_ten(f, exponent)).
void append_scaled_float(std::string& out, float f, int exponent, std::string_view decimal_separator);

// value x 10^exponent with as few roundings as possible.
long double scale_by_power_of_ten(long double value, int exponent);

} // namespace gw::scan
