// The parameter blocks of the K310, ESP32 and legacy images, read from ParGen.xml.
#include "core/image/block_checksum.hpp"
#include "update_test_support.hpp"

namespace {

using namespace gw::test;

// Offset of the 2048-byte K310 parameter block inside bank3.bin; the tests read each K310 field as
// K310Block plus its offset within the block.
constexpr std::size_t K310Block = 0x18800;

// Fixed-extent view of the 2048 bytes starting at `at`, in the form checksum_holds takes; there is
// no bounds check, so `at + 2048` must not exceed `b.size()`.
std::span<const std::uint8_t, 2048> block_of(const Bytes& b, std::size_t at) {
    return std::span<const std::uint8_t, 2048>(b.data() + at, 2048);
}

// Copies the four bytes at `at`, one IPv4 field, so a failed EXPECT_EQ prints the octets.
Bytes octets(const Bytes& b, std::size_t at) {
    return Bytes(b.begin() + at, b.begin() + at + 4);
}

// Both documents are empty strings, so every field takes its reset value.
TEST(EmptyProject, BuildsEveryFileAtItsSizeWithValidChecksums) {
    const Built b = build_project("", "");
    ASSERT_FALSE(b.report.refusal);
    EXPECT_EQ(b["bank3.bin"].size(), 165880u);
    EXPECT_EQ(b["bank1_ESP32.bin"].size(), 2048u);
    EXPECT_EQ(b["bank2_ESP32.bin"].size(), 131064u);
    EXPECT_EQ(b["bank2.bin"].size(), 0x10800u); // BACnet/IP when ParGen.xml is missing
    EXPECT_TRUE(gw::update::checksum_holds(block_of(b["bank3.bin"], K310Block)));
    EXPECT_TRUE(gw::update::checksum_holds(block_of(b["bank1_ESP32.bin"], 0)));
    // bank1.bin is longer than 2048 bytes, but block_of hands over only its first 2048, so only
    // that block is checked.
    EXPECT_TRUE(gw::update::checksum_holds(block_of(b["bank1.bin"], 0)));

    // Reset values, offset 59 set before the document is looked for, 529 kept because there is none.
    const Bytes expected = region(2048, {
                                            {0, cat({le32(125000), le32(125000), le32(9600)})},
                                            {40, hex("C0A802CD FFFFFF00 FFFFFFFF")},
                                            {52, cat({le16(10000), le16(10001), le16(10001)})},
                                            {58, {10, 32}},
                                            {60, le32(9600)},
                                            {508, le32(2400)},
                                            {529, {1}},
                                            {532, hex("0808080808080808")},
                                            {559, hex("01010101")},
                                            {570, {0xBF}},
                                            {590, {1}},
                                            {596, le32(0x67C00)},
                                            {684, le32(4)},
                                            {1744, le32(0x77F80)},
                                            {2044, le32(0x10A7)}, // byte sum 4263
                                        });
    // Each byte outside the listed ranges must be zero; the checksum at 2044 is the little-endian
    // sum of bytes 0 to 2043.
    EXPECT_TRUE(same_bytes(slice(b["bank3.bin"], K310Block, 2048), expected));

    // The empty wired section: header and no trailer, since there is no ParGen.xml.
    EXPECT_TRUE(same_bytes(slice(b["bank3.bin"], 0x19000, 16), hex("20 0D880000 0D880000 00000000 000000")));
    // The legacy block keeps its address, line and name fields zero without a document.
    const Bytes& b1 = b["bank1.bin"];
    // The legacy block holds 250000 at offset 0, where the K310 block holds 125000.
    EXPECT_EQ(le(b1, 0, 4), 250000u);
    EXPECT_EQ(le(b1, 40, 4), 0u);
    EXPECT_EQ(le(b1, 60, 4), 0u);
    EXPECT_EQ(le(b1, 104, 2), 0u);
    EXPECT_EQ(le(b1, 168, 4), 0u);
    EXPECT_EQ(le(b1, 54, 2), 10001u);
    EXPECT_EQ(le(b1, 96, 1), 0x20u);
    // The 2048-byte block plus the 9-byte empty wired header: one type byte and two 32-bit
    // addresses.
    EXPECT_EQ(b1.size(), 2048u + 9);
}

// seal_block stores the byte sum 0xFF + 0x02 = 0x101 at 2044; byte 2043 is the last one summed.
TEST(ChecksumRule, EveryByteBeforeTheChecksumCounts) {
    std::array<std::uint8_t, 2048> block{};
    block[0] = 0xFF;
    block[2043] = 0x02;
    gw::update::seal_block(block);
    EXPECT_EQ(le(block, 2044, 4), 0x101u);
    EXPECT_TRUE(gw::update::checksum_holds(block));
    // A change to any summed byte after sealing, even one in the middle, must break the sum.
    block[1000] = 1;
    EXPECT_FALSE(gw::update::checksum_holds(block));
}

// BACnet_Type 0 with only the address octets given, so the mask and gateway keep their defaults.
TEST(ParameterBlock, Esp32FieldsAreZeroInTheK310BlockAndSetInTheEsp32Block) {
    const Built b = build_project(pargen({{"BACnet_IP1", "10"},
                                          {"BACnet_IP2", "20"},
                                          {"BACnet_IP3", "30"},
                                          {"BACnet_IP4", "40"},
                                          {"BACnet_Type", "0"}}),
                                  "");
    const Bytes& k310 = b["bank3.bin"];
    const Bytes& esp32 = b["bank1_ESP32.bin"];
    // Offsets 1392 and 1628 stay zero in the K310 copy; only the ESP32 copy fills them.
    EXPECT_TRUE(same_bytes(slice(k310, K310Block + 1392, 8), zeros(8)));
    EXPECT_TRUE(same_bytes(slice(k310, K310Block + 1628, 12), zeros(12)));
    // The ESP32 block points at its own sections: 0x310000 is the base its object names are
    // addressed from, and 0x320800 is the base of its wired section.
    EXPECT_TRUE(same_bytes(slice(esp32, 1392, 8), cat({le32(0x310000), le32(0x320800)})));
    EXPECT_TRUE(same_bytes(slice(esp32, 1628, 12), hex("0A141E28 FFFFFF00 FFFFFFFF")));
    EXPECT_EQ(le(k310, K310Block + 1744, 4), 0x77F80u);
    // 0x32FF80 is 0x320800 + 0xF780, the ESP32 wired-section base plus that section's length.
    EXPECT_EQ(le(esp32, 1744, 4), 0x32FF80u);
}

// Only the exact text "1" enables the gateway; "true" and "01" count as off, just as "0" does.
TEST(ParameterBlock, GatewayIsAllOnesUnlessEnabledInBothBlocks) {
    struct Case {
        const char* enable;
        Bytes gateway;
    } cases[] = {
        {"0", hex("FFFFFFFF")}, {"true", hex("FFFFFFFF")}, {"01", hex("FFFFFFFF")}, {"1", hex("0A000001")}};
    for (const Case& c : cases) {
        const Built b = build_project(pargen({{"BACnet_GAT1", "10"},
                                              {"BACnet_GAT2", "0"},
                                              {"BACnet_GAT3", "0"},
                                              {"BACnet_GAT4", "1"},
                                              {"BACnet_EN_GAT", c.enable}}),
                                      "");
        // The gateway sits at 48 in the K310 and legacy blocks, and at 1636 (1628 + 8) in the
        // ESP32 block. Streaming c.enable names the failing case.
        EXPECT_EQ(octets(b["bank3.bin"], K310Block + 48), c.gateway) << c.enable;
        EXPECT_EQ(octets(b["bank1_ESP32.bin"], 1636), c.gateway) << c.enable;
        EXPECT_EQ(octets(b["bank1.bin"], 48), c.gateway) << c.enable;
    }
}

// On MS/TP type 1 the K310 block ignores the BACnet_IP elements, while the ESP32 block still takes
// them.
TEST(ParameterBlock, MsTpTypeOneWithoutSecondEthernetElements) {
    const Built b = build_project(pargen({{"BACnet_IP1", "10"},
                                          {"BACnet_IP2", "1"},
                                          {"BACnet_IP3", "1"},
                                          {"BACnet_IP4", "9"},
                                          {"BACnet_GAT1", "10"},
                                          {"BACnet_GAT2", "1"},
                                          {"BACnet_GAT3", "1"},
                                          {"BACnet_GAT4", "1"},
                                          {"BACnet_EN_GAT", "1"},
                                          {"BACnet_PORT", "47810"},
                                          {"BACnet_DEV_IDE", "77"},
                                          {"BACnet_Type", "1"}}),
                                  "");
    const Bytes& k310 = b["bank3.bin"];
    EXPECT_TRUE(same_bytes(slice(k310, K310Block + 40, 12), hex("C0A80005 FFFFFF00 FFFFFFFF")));
    EXPECT_TRUE(same_bytes(slice(b["bank1_ESP32.bin"], 1628, 12), hex("0A010109 FFFFFF00 0A010101")));
    // Nothing of the BACnet/IP group: no port, no device instance.
    EXPECT_EQ(le(k310, K310Block + 76, 2), 0u);
    EXPECT_EQ(le(k310, K310Block + 636, 4), 0u);
    // MS/TP defaults of the image: a missing baud rate index counts as 0 (1200), the instance as 0.
    EXPECT_EQ(le(k310, K310Block + 8, 4), 1200u);
    EXPECT_EQ(le(k310, K310Block + 496, 4), 1200u);
    EXPECT_EQ(le(k310, K310Block + 712, 4), 0u);
    // Six default bytes starting at 716, which holds the MAC, Max_Master and Max_Info_Frames
    // fields.
    EXPECT_TRUE(same_bytes(slice(k310, K310Block + 716, 6), hex("00 01 01 00 0100")));
    // The default station name, ended by a zero byte.
    EXPECT_TRUE(same_bytes(slice(k310, K310Block + 1788, 12), cat({ascii("devicename1"), {0}})));
    // No legacy object bank is written for MS/TP type 1, unlike the BACnet/IP case in
    // EmptyProject.
    EXPECT_EQ(b.files.count("bank2.bin"), 0u);
    // The command objects are named after the MS/TP device instance (0 by default).
    EXPECT_EQ(std::string(k310.begin() + 0x8001, k310.begin() + 0x8008), "Dev0_Ap");
}

// A 20-character name fits the 32-byte K310 field, but the legacy trailer's 16-byte name field
// takes only names that fit whole, so it stays zero.
TEST(ParameterBlock, LongMsTpNameFillsTheK310FieldButNotTheLegacyTrailer) {
    const std::string name20 = "ABCDEFGHIJKLMNOPQRST";
    const Built b = build_project(pargen({{"BACnet_Type", "1"}, {"BACnet_Ser_NAME_STA", name20}}), "");
    EXPECT_TRUE(same_bytes(slice(b["bank3.bin"], K310Block + 1788, 32), cat({ascii(name20), zeros(12)})));
    const Bytes& b1 = b["bank1.bin"];
    // The trailer's file offset is stored as a 32-bit value at offset 8, and the trailer is 66
    // bytes long.
    const std::size_t trailer = le(b1, 8, 4);
    ASSERT_EQ(b1.size(), trailer + 66);
    EXPECT_TRUE(same_bytes(slice(b1, trailer + 42, 16), zeros(16)));

    // Exactly 16 characters is the longest name the legacy field still takes.
    const Built short_name =
        build_project(pargen({{"BACnet_Type", "1"}, {"BACnet_Ser_NAME_STA", "Sixteen chars ok"}}), "");
    const Bytes& s1 = short_name["bank1.bin"];
    EXPECT_TRUE(same_bytes(slice(s1, le(s1, 8, 4) + 42, 16), ascii("Sixteen chars ok")));
    // Names longer than 32 characters are cut in the K310 block.
    const Built long_name =
        build_project(pargen({{"BACnet_NAME_STA", std::string(40, 'x') + "\xC3\xA9"}}), "");
    // 40 'x' plus a two-byte UTF-8 character is cut to 32 bytes; byte 33 must be zero.
    EXPECT_TRUE(same_bytes(slice(long_name["bank3.bin"], K310Block + 1788, 33),
                           cat({ascii(std::string(32, 'x')), {0}})));
}

// The K310 block stores the number as given, or 2 when it is not numeric. The legacy code maps 0
// to 0, 1 to 3 and any other value to 2.
TEST(ParameterBlock, MeterParityAsStoredAndAsLegacyCode) {
    struct Case {
        const char* meter_par;
        std::uint8_t stored;
        std::uint8_t legacy;
    } cases[] = {{"0", 0, 0}, {"1", 1, 3}, {"2", 2, 2}, {"x", 2, 2}, {"7", 7, 2}};
    for (const Case& c : cases) {
        const Built b = build_project(pargen({{"Meter_Par", c.meter_par}}), "");
        EXPECT_EQ(le(b["bank3.bin"], K310Block + 523, 1), c.stored) << c.meter_par;
        EXPECT_EQ(le(b["bank1.bin"], 66, 2), c.legacy) << c.meter_par;
    }
}

// An index past the serial table (9) gives 9600 and one past the meter table (-1) gives 2400. A
// non-numeric index counts as 0: 1200 serial, 300 meter.
TEST(ParameterBlock, BaudRateTablesAndFixedCField) {
    struct Case {
        const char* ser_baud;
        std::uint32_t ser_bps;
        const char* meter_baud;
        std::uint32_t meter_bps;
    } cases[] = {{"0", 1200, "0", 300},
                 {"7", 115200, "7", 38400},
                 {"8", 76800, "8", 2400},
                 {"9", 9600, "-1", 2400},
                 {"abc", 1200, "abc", 300}};
    for (const Case& c : cases) {
        const Built b = build_project(
            pargen({{"BACnet_Type", "2"}, {"BACnet_Ser_Baudrate", c.ser_baud}, {"Meter_Baud", c.meter_baud}}),
            "");
        EXPECT_EQ(le(b["bank3.bin"], K310Block + 8, 4), c.ser_bps) << c.ser_baud;
        EXPECT_EQ(le(b["bank3.bin"], K310Block + 508, 4), c.meter_bps) << c.meter_baud;
    }
    // 0x5B while disabled, whatever the value; enabling adds 0x80. Value 1 gives 0xFB, and a
    // missing or non-numeric value counts as 0.
    struct CField {
        const char* enable;
        const char* value; // nullptr: element missing
        std::uint32_t word;
    } fields[] = {
        {"0", "0", 0x5B}, {"1", "0", 0xDB}, {"1", "1", 0xFB}, {"0", nullptr, 0x5B}, {"1", "zz", 0xDB}};
    for (const CField& f : fields) {
        Attrs doc = {{"Enable_Use_Fix_C_Field", f.enable}};
        if (f.value) doc.push_back({"Use_Fix_C_Field_Value", f.value});
        EXPECT_EQ(le(build_project(pargen(doc), "")["bank3.bin"], K310Block + 728, 4), f.word) << f.enable;
    }
}

// Each oversized value is masked to the width of its field, and no neighbouring field is
// overwritten.
TEST(ParameterBlock, OversizedNumbersKeepTheirLowBitsInsideTheirFields) {
    const Built b = build_project(pargen({{"BACnet_IP1", "300"},
                                          {"BACnet_PORT", "0x123456"},
                                          {"BACnet_DEV_IDE", "99999999999"},
                                          {"Meter_Extention_TimeOut", "-1"}}),
                                  "");
    const Bytes& k310 = b["bank3.bin"];
    // 300 & 0xFF = 44 (0x2C).
    EXPECT_EQ(le(k310, K310Block + 40, 1), 300u & 0xFF);
    // 168 (0xA8) is the second default octet, which BACnet_IP2 would have replaced.
    EXPECT_EQ(le(k310, K310Block + 41, 1), 168u); // the neighbour is untouched
    // The "0x" prefix is read as hex; 0x123456 keeps its low 16 bits, 0x3456.
    EXPECT_EQ(le(k310, K310Block + 76, 2), 0x3456u);
    EXPECT_EQ(le(k310, K310Block + 78, 2), 0u);
    EXPECT_EQ(le(k310, K310Block + 636, 4), 99999999999ull & 0xFFFFFFFF);
    EXPECT_EQ(le(k310, K310Block + 640, 4), 0u);
    // -1 is stored as its 32-bit pattern.
    EXPECT_EQ(le(k310, K310Block + 872, 4), 0xFFFFFFFFu);
    // The sum is taken after the masking, so the sealed block still checks.
    EXPECT_TRUE(gw::update::checksum_holds(block_of(k310, K310Block)));
}

} // namespace
