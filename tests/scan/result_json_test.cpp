// The streaming JSON writer against the JSON library whose documents it must reproduce.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/decoder/result_json.hpp"

namespace gw::scan {
namespace {

// Writes the value through append_json_number into a fresh OutputBuffer and copies out its view,
// so each call starts from an empty buffer and the returned string outlives it.
std::string number(double value) {
    OutputBuffer out;
    append_json_number(out, value);
    return std::string(out.view());
}

// The same for append_json_string, which adds quotes and escapes.
std::string string(std::string_view text) {
    OutputBuffer out;
    append_json_string(out, text);
    return std::string(out.view());
}

TEST(ResultJson, NumbersAreWrittenAsTheLibraryWritesThem) {
    const double inf = std::numeric_limits<double>::infinity();
    // Cases include both signed zeros, values on either side of 1e-4 and of 1e15 and 1e16, the
    // largest exactly representable integer 2^53-1, the smallest subnormal 5e-324, a float-sized
    // magnitude, both infinities and NaN. Each must match nlohmann::json's dump byte for byte.
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            12.345,
                            563.412,
                            0.1,
                            1e-5,
                            1e-4,
                            1.5e-7,
                            1e14,
                            1e15,
                            -1e15,
                            1e16,
                            9007199254740991.0,
                            1e22,
                            1e300,
                            5e-324,
                            999999999999999.0,
                            -999999999999999.0,
                            0.001,
                            71.2,
                            3.4028234663852886e+42,
                            inf,
                            -inf,
                            std::nan("")};
    for (double v : cases) {
        SCOPED_TRACE(v);
        EXPECT_EQ(number(v), nlohmann::json(v).dump());
    }
    // Meter values: integers and decimal fractions of every size, and single-precision readings.
    std::mt19937_64 random(42);
    for (int i = 0; i < 100000; ++i) {
        // Shifting a 64-bit random value right by 0 to 63 bits gives integers of every length, and
        // odd and even i alternate the sign. The next line multiplies by 10^(k-12) with k in
        // 0..24, so exponents run from 10^-12 to 10^12.
        const std::int64_t raw = static_cast<std::int64_t>(random() >> (random() % 64)) * (i % 2 ? 1 : -1);
        const double v = static_cast<double>(raw) * std::pow(10.0, static_cast<int>(random() % 25) - 12);
        // ASSERT stops at the first mismatch instead of reporting thousands of them, and the raw
        // integer in the message lets the value be rebuilt.
        ASSERT_EQ(number(v), nlohmann::json(v).dump()) << raw;
        // Rounding through float gives the short-mantissa values that single-precision readings
        // produce.
        const double f = static_cast<double>(static_cast<float>(v));
        ASSERT_EQ(number(f), nlohmann::json(f).dump()) << raw;
    }
}

TEST(ResultJson, StringsAreEscapedAsTheLibraryEscapesThem) {
    const std::string cases[] = {
        "",
        "plain",
        "exactly8",
        "a text longer than sixteen characters",
        "\"quoted\" \\ back",
        std::string("\x00\x01\x08\x09\x0A\x0B\x0C\x0D\x1F\x20\x7F", 11),
        "Flow Temperature \xC2\xB0"
        "C",
        "\xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBF",
        "long text with a quote at the very end of its last word\"",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(string(text), nlohmann::json(text).dump());
    }
}

// Each input is a byte sequence that is not valid UTF-8. The writer must throw std::runtime_error
// where the library throws its type_error, so neither writes such text into a document.
TEST(ResultJson, TextThatIsNotUtf8IsRefused) {
    for (std::string_view bad :
         {"\xE9", "caf\xE9!", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(string(bad), std::runtime_error);
        // The cast to void discards dump's result, which is unused because only the throw matters.
        EXPECT_THROW((void)nlohmann::json(std::string(bad)).dump(), nlohmann::json::type_error);
    }
}

} // namespace
} // namespace gw::scan
