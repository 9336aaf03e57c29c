// The frame check, the fixed header, and slaves that answer with more than one telegram.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/decoder/frame_check.hpp"
#include "core/decoder/manufacturer.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "support/record_printers.hpp"
#include "telegram_builder.hpp"

namespace gw::scan {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FrameCheck, AcceptsOnlyWellFormedLongFrames) {
    const Bytes good = test::telegram("02 13 39 30");
    ASSERT_EQ(good.size(), 25u);
    struct Case {
        const char* what;
        std::size_t index; // byte to change, or npos for none
        std::uint8_t value;
        bool valid;
    };
    const std::size_t none = std::string::npos;
    const std::size_t cs = good.size() - 2;
    const Case cases[] = {
        {"as built", none, 0, true},
        {"first start byte", 0, 0x10, false},
        {"second start byte", 3, 0x10, false},
        {"L fields differ", 1, 0x30, false},
        {"stop byte", good.size() - 1, 0x17, false},
        {"checksum", cs, static_cast<std::uint8_t>(good[cs] + 1), false},
        {"C field no longer in the checksum", 4, 0x28, false},
        {"last data byte no longer in the checksum", cs - 1, 0x31, false},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        if (c.index != none) b[c.index] = c.value;
        EXPECT_EQ(is_valid_telegram(b), c.valid) << c.what;
    }

    // The L field is not compared with the length.
    Bytes other_length = good;
    other_length[1] = other_length[2] = 0x40;
    EXPECT_TRUE(is_valid_telegram(other_length));

    // 21 bytes (a header without records) are too short; 22 are enough.
    EXPECT_FALSE(is_valid_telegram(test::telegram("")));
    EXPECT_TRUE(is_valid_telegram(test::telegram("2F")));
    EXPECT_FALSE(is_valid_telegram(Bytes{}));
    EXPECT_FALSE(is_valid_telegram(Bytes{0xE5}));
}

TEST(FrameCheck, ChecksumIsTheByteSumOfAnyLength) {
    Bytes bytes(70);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(37 * i + 200);
    unsigned sum = 0; // of the first n bytes
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        EXPECT_EQ(frame_sum(std::span(bytes).first(n)), static_cast<std::uint8_t>(sum)) << n;
        if (n < bytes.size()) sum += bytes[n];
    }
}

TEST(FixedHeader, FillsTheSlave) {
    test::Header h;
    h.a_field = 0xFD;
    h.identification = 0x00012345;
    h.manufacturer = 0x0442;
    h.version = 0x1A;
    h.medium = 0x07;
    h.status = 0x04;
    ScannedMeterList slaves;
    decode_slave_telegram(slaves, test::telegram("02 13 39 30", h), true);
    ASSERT_EQ(slaves.size(), 1u);
    const ScannedMeter& s = slaves[0];
    SCOPED_TRACE(testing::PrintToString(s));
    EXPECT_EQ(s.primary_address, 253);
    EXPECT_EQ(s.secondary_address, "12345");
    EXPECT_EQ(s.manufacturer, 0x0442);
    EXPECT_EQ(s.manufacturer_text, "ABB");
    EXPECT_EQ(s.version, 0x1A);
    EXPECT_EQ(s.medium, 7);
    EXPECT_EQ(s.status, 4);
    ASSERT_EQ(s.values.size(), 1u);
}

TEST(FixedHeader, IdentificationAndManufacturerTexts) {
    EXPECT_EQ(identification_text(0x00000001), "01");
    EXPECT_EQ(identification_text(0x00000000), "00");
    EXPECT_EQ(identification_text(0x00000100), "100");
    EXPECT_EQ(identification_text(0x12345678), "12345678");
    EXPECT_EQ(identification_text(0xABCDEF01), "ABCDEF01");

    EXPECT_EQ(manufacturer_letters(0x0442), "ABB");
    EXPECT_EQ(manufacturer_letters(0x8442), "ABB"); // bit 15 is not a letter bit
    EXPECT_EQ(manufacturer_letters(0x0000), "???");
    EXPECT_EQ(manufacturer_letters(0x6B7A), "Z?Z"); // 26, 27, 26
    EXPECT_EQ(manufacturer_letters(0x7FFF), "???");
}

TEST(SlaveTelegrams, LaterTelegramsGoToTheSameSlave) {
    test::Header first;
    first.a_field = 3;
    test::Header second = first;
    second.identification = 0x99999999; // a later telegram's header is not read again
    second.a_field = 4;

    ScannedMeterList slaves;
    const auto r1 = decode_slave_telegram(slaves, test::telegram("0C 13 12 34 56 00 1F 99 99", first), true);
    EXPECT_EQ(r1.slave_index, 0u);
    EXPECT_FALSE(r1.last_telegram);
    const auto r2 = decode_slave_telegram(slaves, test::telegram("4C 13 00 30 56 00 1F", second), false);
    EXPECT_EQ(r2.slave_index, 0u);
    EXPECT_FALSE(r2.last_telegram);
    const auto r3 =
        decode_slave_telegram(slaves, test::telegram("8C 01 13 00 20 55 00 0F 01", second), false);
    EXPECT_EQ(r3.slave_index, 0u);
    EXPECT_TRUE(r3.last_telegram);

    ASSERT_EQ(slaves.size(), 1u);
    EXPECT_EQ(slaves[0].primary_address, 3);
    EXPECT_EQ(slaves[0].secondary_address, "12345678");
    ASSERT_EQ(slaves[0].values.size(), 3u);
    EXPECT_EQ(slaves[0].values[0].value_text, "563.412");
    EXPECT_EQ(slaves[0].values[1].value_text, "563");
    EXPECT_EQ(slaves[0].values[1].storage_number, 1);
    EXPECT_EQ(slaves[0].values[2].value_text, "552");
    EXPECT_EQ(slaves[0].values[2].storage_number, 2);

    // The next slave's first telegram starts a new slave; earlier ones are untouched.
    const auto r4 = decode_slave_telegram(slaves, test::telegram("02 13 39 30", second), true);
    EXPECT_EQ(r4.slave_index, 1u);
    ASSERT_EQ(slaves.size(), 2u);
    EXPECT_EQ(slaves[1].secondary_address, "99999999");
    EXPECT_EQ(slaves[0].values.size(), 3u);
}

TEST(SlaveTelegrams, UnexpectedInputStaysInside) {
    // A later telegram without an earlier slave starts one rather than touching an empty list.
    ScannedMeterList slaves;
    EXPECT_EQ(decode_slave_telegram(slaves, test::telegram("02 13 39 30"), false).slave_index, 0u);
    ASSERT_EQ(slaves.size(), 1u);
    EXPECT_EQ(slaves[0].secondary_address, "12345678");

    // Replies too short for a header, given despite the frame check, give an empty slave.
    const Bytes full = test::telegram("02 13 39 30");
    for (std::size_t n : {0u, 5u, 12u, 19u, 21u}) {
        // its own allocation, so a read past it is caught under ASan
        const Bytes own(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        ScannedMeterList list;
        const auto r = decode_slave_telegram(list, own, true);
        EXPECT_TRUE(r.last_telegram) << n;
        ASSERT_EQ(list.size(), 1u);
        EXPECT_TRUE(list[0].values.empty()) << n;
    }
}

} // namespace
} // namespace gw::scan
