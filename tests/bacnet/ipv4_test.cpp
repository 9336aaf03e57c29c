/*
 * Runs check_ipv4 over a table of texts, checking both the validity flag and the four octets the
 * parser leaves behind. The octets are checked even for invalid text, which pins how far parsing
 * got before it failed.
 */
#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "core/bacnet/ipv4.hpp"

namespace {

struct Ipv4Case {
    const char* text;
    bool valid;
    std::array<std::uint8_t, 4> octets;
};

class Ipv4Check : public ::testing::TestWithParam<Ipv4Case> {};

TEST_P(Ipv4Check, ValidityAndOctets) {
    const Ipv4Case& c = GetParam();
    const gw::Ipv4Check r = gw::check_ipv4(c.text);
    EXPECT_EQ(r.valid, c.valid) << '"' << c.text << '"';
    EXPECT_EQ(r.octets, c.octets) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Ipv4Check,
    ::testing::Values(Ipv4Case{"192.168.1.125", true, {192, 168, 1, 125}},
                      Ipv4Case{"0.0.0.0", true, {0, 0, 0, 0}},
                      Ipv4Case{"255.255.255.255", true, {255, 255, 255, 255}},
                      Ipv4Case{"255.0.255.0", true, {255, 0, 255, 0}}, // masks need not be contiguous
                      Ipv4Case{"010.1.1.1", true, {10, 1, 1, 1}},
                      Ipv4Case{" 10.1.1.1", true, {10, 1, 1, 1}}, // the integer reader skips leading blanks
                      Ipv4Case{"", false, {0, 0, 0, 0}},
                      Ipv4Case{"1.2.3", false, {1, 2, 3, 0}},     // a missing part is empty
                      Ipv4Case{"1.2.3.4.5", false, {1, 2, 3, 0}}, // the fourth part holds a dot
                      Ipv4Case{"1.2.3.", false, {1, 2, 3, 0}}, Ipv4Case{"1..3.4", false, {1, 0, 3, 4}},
                      Ipv4Case{"256.1.1.1", false, {0, 1, 1, 1}}, Ipv4Case{"1.2.3.-1", false, {1, 2, 3, 0}},
                      Ipv4Case{"1.2.3.4 ", false, {1, 2, 3, 0}}, // trailing characters are no number
                      Ipv4Case{"a.b.c.d", false, {0, 0, 0, 0}}));

} // namespace
