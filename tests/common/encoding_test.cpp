#include <gtest/gtest.h>

#include "core/common/encoding.hpp"

namespace {

TEST(Encoding, Windows1252BothWays) {
    // é is 0xE9, € is 0x80, the unassigned 0x81 keeps its value as a C1 control.
    EXPECT_EQ(gw::utf8_from_cp1252("caf\xE9 \x80 \x81"), "caf\xC3\xA9 \xE2\x82\xAC \xC2\x81");
    EXPECT_EQ(gw::cp1252_from_utf8("caf\xC3\xA9 \xE2\x82\xAC m\xC2\xB3"), "caf\xE9 \x80 m\xB3");
    // A character the code page cannot hold becomes the replacement.
    EXPECT_EQ(gw::cp1252_from_utf8("\xE2\x88\x9A"), "?");
    // ISO-8859-1 has no Euro sign: every byte is the character of its value.
    EXPECT_EQ(gw::utf8_from_latin1("caf\xE9 \x80"), "caf\xC3\xA9 \xC2\x80");
}

TEST(Encoding, Utf16WithSurrogatePairs) {
    // "A", U+00E9, U+1F600 in UTF-16 LE and BE.
    const std::string le("A\0\xE9\0\x3D\xD8\x00\xDE", 8);
    const std::string be("\0A\0\xE9\xD8\x3D\xDE\x00", 8);
    const std::string expected = "A\xC3\xA9\xF0\x9F\x98\x80";
    EXPECT_EQ(gw::utf8_from_utf16(le, false), expected);
    EXPECT_EQ(gw::utf8_from_utf16(be, true), expected);
    // An unpaired surrogate becomes U+FFFD, an odd last byte is dropped.
    EXPECT_EQ(gw::utf8_from_utf16(std::string("\x3D\xD8"
                                              "A\0"
                                              "B",
                                              5),
                                  false),
              "\xEF\xBF\xBD"
              "A");
}

TEST(Encoding, TextFileByByteOrderMark) {
    EXPECT_EQ(gw::decode_text_file("\xEF\xBB\xBFSTR1 =\xC3\xA9"), "STR1 =\xC3\xA9");
    EXPECT_EQ(gw::decode_text_file(std::string("\xFF\xFEO\0K\0", 6)), "OK");
    EXPECT_EQ(gw::decode_text_file(std::string("\xFE\xFF\0O\0K", 6)), "OK");
    EXPECT_EQ(gw::decode_text_file("\xE9t\xE9"), "\xC3\xA9t\xC3\xA9"); // no mark: Windows-1252
    // Malformed UTF-8 behind a mark cannot travel further in.
    EXPECT_EQ(gw::decode_text_file("\xEF\xBB\xBF"
                                   "a\xFF"
                                   "b"),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(Encoding, CharactersNotBytes) {
    const std::string s = "\xC3\xA9t\xC3\xA9\xE2\x82\xAC"; // "été€"
    EXPECT_EQ(gw::utf8_length(s), 4u);
    EXPECT_EQ(gw::utf8_prefix(s, 2), "\xC3\xA9t");
    EXPECT_EQ(gw::utf8_prefix(s, 10), s);
    // Images take the low 8 bits of each code point.
    EXPECT_EQ(gw::one_byte_per_char(s), "\xE9t\xE9\xAC");
    EXPECT_EQ(gw::encode_utf8(gw::decode_utf8(s)), s);
}

} // namespace
