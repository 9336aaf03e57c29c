// Value texts and BCD numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/decoder/bcd.hpp"
#include "core/decoder/data_records.hpp"
#include "core/decoder/value_text.hpp"
#include "telegram_builder.hpp"

namespace gw::scan {
namespace {

// format_scaled_integer gives raw × 10^exponent. The text is plain decimal while 15 significant
// digits and the position allow it: 1e-5 is plain but 1e-6 becomes 1E-6, and 15e13 is plain but
// 15e14 becomes 1.5E15. Longer numbers are rounded to 15 significant digits: 1234567890123456e-1 =
// 123456789012345.6, which becomes 123456789012346.
TEST(ValueText, ScaledIntegersShowTheirExactDecimals) {
    struct Case {
        std::int64_t raw;
        int exponent;
        const char* text;
    };
    // The extreme values at exponent 0 have 19 digits, so both are rounded to 15 significant
    // digits and written in exponent form.
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const Case cases[] = {
        {12345, -3, "12.345"},
        {-2345678, 0, "-2345678"},
        {0, -3, "0"},
        {2560, -2, "25.6"},
        {2850427, 3, "2850427000"},
        {1, -5, "0.00001"},
        {123, -6, "0.000123"},
        {1, -6, "1E-6"},
        {25, -8, "2.5E-7"},
        {-5, -9, "-5E-9"},
        {999999999999999, 0, "999999999999999"},
        {15, 13, "150000000000000"},
        {15, 14, "1.5E15"},
        {1234567890123456, -1, "123456789012346"},  // 16 digits rounded to 15
        {1234567890123454, -4, "123456789012.345"}, // rounded down
        {9999999999999999, 0, "1E16"},              // rounding carries into a new digit
        {-9999999999999995, -16, "-1"},
        {max, 0, "9.22337203685478E18"},
        {min, 0, "-9.22337203685478E18"},
        {100, 20, "1E22"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_scaled_integer(c.raw, c.exponent, "."), c.text) << c.raw << "e" << c.exponent;
}

// format_value prints negative zero as "0" and NaN and infinity in capitals. A widened float shows
// its binary error to 15 digits: 0.1f gives 0.100000001490116.
TEST(ValueText, RealsInGeneralFormat) {
    struct Case {
        long double value;
        const char* text;
    };
    const Case cases[] = {
        {800.0L, "800"},
        {static_cast<long double>(0.1f), "0.100000001490116"},
        {-0.0L, "0"},
        {1.5e-7L, "1.5E-7"},
        {2.15L, "2.15"},
        {-1234.5L, "-1234.5"},
        {1e15L, "1E15"},
        {static_cast<long double>(std::numeric_limits<float>::max()), "3.40282346638529E38"},
        {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<long double>::infinity(), "INF"},
        {-std::numeric_limits<long double>::infinity(), "-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_value(c.value, "."), c.text);
}

TEST(ValueText, FloatsReadAsTheirScaledValue) {
    // Exact digits are written directly when there are few; the text must stay that of the scaled
    // long double in every case.
    using limits = std::numeric_limits<float>;
    // 16 floats × 41 exponents × 2 separators give 1312 comparisons of append_scaled_float with
    // formatting the scaled long double.
    const float floats[] = {800.0f,
                            1.5f,
                            0.1f,
                            1.0f / 3,
                            -2.15f,
                            1e-7f,
                            123456.789f,
                            16777216.0f,
                            16777217.0f,
                            3.0e10f,
                            -0.0f,
                            0.000123f,
                            limits::max(),
                            limits::denorm_min(),
                            limits::quiet_NaN(),
                            -limits::infinity()};
    for (float f : floats)
        for (int e = -20; e <= 20; ++e)
            for (std::string_view separator : {".", "\xD9\xAB"}) {
                std::string text;
                append_scaled_float(text, f, e, separator);
                EXPECT_EQ(text, format_value(scale_by_power_of_ten(f, e), separator)) << f << "e" << e;
            }
    std::string text;
    append_scaled_float(text, 1.5f, 3, ".");
    // 1.5 × 10^3 is a whole number, so no separator appears.
    EXPECT_EQ(text, "1500");
}

TEST(ValueText, DecimalSeparatorIsTheCallers) {
    EXPECT_EQ(format_scaled_integer(12345, -3, ","), "12,345");
    EXPECT_EQ(format_scaled_integer(25, -8, ","), "2,5E-7");
    EXPECT_EQ(format_value(227.75L, ","), "227,75");
    EXPECT_EQ(format_scaled_integer(2850427, 3, ","), "2850427000");
    // The literal is split because a hexadecimal escape would swallow the digits "005" that follow
    // it. -5e-3 keeps a leading zero: -0.005.
    EXPECT_EQ(format_scaled_integer(-5, -3, "\xD9\xAB"), "-0\xD9\xAB"
                                                         "005");
    // The separator is inserted exactly as given, spaces and all.
    EXPECT_EQ(format_scaled_integer(-12345, -3, " point "), "-12 point 345");

    std::vector<DecodedValue> vars;
    decode_data_records(vars, test::hex("02 13 39 30 05 2B 00 00 48 44"), "\xD9\xAB"); // Arabic separator
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_EQ(vars[0].value_text, "12\xD9\xAB"
                                  "345");
    // The numeric value is the same whatever separator the text uses.
    EXPECT_DOUBLE_EQ(static_cast<double>(vars[0].value), 12.345);
    EXPECT_EQ(vars[1].value_text, "800");
}

TEST(ValueText, ScaledValueKeepsExtendedPrecision) {
    std::vector<DecodedValue> vars;
    decode_data_records(vars, test::hex("02 13 39 30 05 FB 14 00 80 BB 44"), ".");
    ASSERT_EQ(vars.size(), 2u);
    // Compared exactly with a long double quotient, so the decoder scales in long double and not
    // in double.
    EXPECT_EQ(vars[0].value, 12345.0L / 1000.0L);
    EXPECT_EQ(vars[1].value, 1.5L);
}

TEST(Bcd, DigitsSignAndOddNibbles) {
    struct Case {
        const char* bytes;
        std::int64_t value;
    };
    // The bytes are read least significant first. A top nibble of F makes the number negative: "78
    // 56 34 F2" gives -2345678. Nibbles A to F elsewhere count as their value: "0A" gives 10 and
    // "A0" gives 100. Empty input gives 0.
    const Case cases[] = {
        {"", 0},
        {"12 34 56 78", 78563412},
        {"78 56 34 F2", -2345678},
        {"F0", 0},
        {"FF", -15},
        {"0A", 10},
        {"A0", 100},
        {"99 99 99 99 99 99 99 99 99", 999999999999999999},
        {"FF FF FF FF FF FF FF FF FF", -(165LL * 101010101010101LL + 15LL * 10000000000000000LL)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bcd_to_int64(test::hex(c.bytes)), c.value) << c.bytes;
}

} // namespace
} // namespace gw::scan
