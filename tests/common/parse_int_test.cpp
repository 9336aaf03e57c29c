/*
 * Runs gw::parse_int over a table of inputs, then checks the fallback and inclusive-range helpers
 * built on it.
 */
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "core/common/parse_int.hpp"

namespace {

struct Case {
    const char* text;
    // nullopt means the text must be rejected.
    std::optional<std::int64_t> expected;
};

constexpr std::int64_t max64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t min64 = std::numeric_limits<std::int64_t>::min();

// Leading blanks are allowed but trailing ones are not. A sign may come before a "$" or "0x" hex
// prefix but not after "$". Results span the full int64 range. "0x8000000000000000" is 2^63, one
// more than max64, so it overflows instead of wrapping to min64.
TEST(ParseInt, FollowsTheSystemsIntegerRule) {
    const Case cases[] = {
        {"0", 0},
        {"47808", 47808},
        {"010", 10}, // leading zeros are decimal, not octal
        {"  42", 42},
        {"\t7", 7},
        {"-5", -5},
        {"+5", 5},
        {"$1F", 31},
        {"$ff", 255},
        {"0x1f", 31},
        {"0X1F", 31},
        {"-$10", -16},
        {"$FFFFFFFF", 4294967295},
        {"9223372036854775807", max64},
        {"-9223372036854775808", min64},
        {"9223372036854775808", std::nullopt},  // overflow
        {"0x8000000000000000", std::nullopt},   // overflow
        {"99999999999999999999", std::nullopt}, // overflow
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12 ", std::nullopt}, // trailing characters
        {"1a", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"-", std::nullopt},
        {"--1", std::nullopt},
        {"$-1", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gw::parse_int(c.text), c.expected) << "text: \"" << c.text << "\"";
}

// parse_int_or returns the fallback on any rejected text. parse_int_in treats both bounds as
// allowed, so 255 passes, while 256 and -1 fall outside 0..255.
TEST(ParseInt, DefaultAndRangeHelpers) {
    EXPECT_EQ(gw::parse_int_or("x", -1), -1);
    EXPECT_EQ(gw::parse_int_or("12", -1), 12);
    EXPECT_EQ(gw::parse_int_in("255", 0, 255), 255);
    EXPECT_EQ(gw::parse_int_in("256", 0, 255), std::nullopt);
    EXPECT_EQ(gw::parse_int_in("-1", 0, 255), std::nullopt);
}

} // namespace
