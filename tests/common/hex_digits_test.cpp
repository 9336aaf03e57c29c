/*
 * Checks gw::parse_hex_bytes. Pairs of hex digits in either case become bytes, and spaces, tabs
 * and CRs may fall anywhere, even between the two digits of a byte. A newline is refused. `out`
 * holds the bytes completed before any fault.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/common/hex_digits.hpp"

namespace {

using gw::HexBytes;
using Bytes = std::vector<std::uint8_t>;

TEST(HexBytes, PairsOfDigitsWithBlanksAnywhere) {
    struct Case {
        const char* text;
        HexBytes::Fault fault;
        Bytes bytes; // what `out` holds afterwards
        // Checked only when the fault is NotHex.
        char offending = 0;
    };
    const Case cases[] = {
        {"68 1F 1f 68", HexBytes::Fault::None, {0x68, 0x1F, 0x1F, 0x68}},
        {"\t6 8\r", HexBytes::Fault::None, {0x68}}, // a blank may split a byte
        {"aBcD", HexBytes::Fault::None, {0xAB, 0xCD}},
        {"", HexBytes::Fault::None, {}},
        {" \t\r", HexBytes::Fault::None, {}},
        {"681", HexBytes::Fault::OddDigits, {0x68}},
        {"68 0x10", HexBytes::Fault::NotHex, {0x68}, 'x'}, // what came before the fault is kept
        {"12\n34", HexBytes::Fault::NotHex, {0x12}, '\n'},
        {"g0", HexBytes::Fault::NotHex, {}, 'g'},
        {"1g", HexBytes::Fault::NotHex, {}, 'g'},
    };
    for (const Case& c : cases) {
        // The three 0xEE bytes would still show if the parser appended to `out`.
        Bytes out{0xEE, 0xEE, 0xEE}; // replaced, not appended to
        // In "1g", the pending '1' is not a complete byte, so `out` ends empty.
        const HexBytes r = gw::parse_hex_bytes(c.text, out);
        EXPECT_EQ(r.fault, c.fault) << '"' << c.text << '"';
        EXPECT_EQ(out, c.bytes) << '"' << c.text << '"';
        if (c.fault == HexBytes::Fault::NotHex) EXPECT_EQ(r.offending, c.offending) << '"' << c.text << '"';
    }
}

} // namespace
