// The sample configurations in examples/ and their bank files. The bank files are checked twice: a fresh
// build must reproduce them byte for byte, and the expectations below, worked out by hand from the
// documents of each sample, must hold in them.
#include <filesystem>

#include "support/result_checks.hpp"
#include "update_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace gw::test;

const fs::path Examples = GW_EXAMPLES_DIR;

Bytes golden(const char* sample, const char* file) {
    return ascii(gw::test::read_file(Examples / sample / "bin" / file));
}

// A copy of the sample's documents, built and written as Update Device does.
class SampleRebuild : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleRebuild, ReproducesTheGoldenBankFilesByteForByte) {
    const char* sample = GetParam();
    Project p;
    for (const char* doc : {"ParGen.xml", "M_Bus.xml", "BACnet_BDT.xml"})
        p.write(doc, gw::test::read_file(Examples / sample / doc));
    const Built b = p.build();
    ASSERT_FALSE(b.report.refusal) << *b.report.refusal;
    EXPECT_TRUE(b.report.warnings.empty());
    ASSERT_TRUE(gw::test::succeeded(p.builder().WriteBanks(p.dir())));

    std::vector<std::string> golden_files;
    for (const auto& e : fs::directory_iterator(Examples / sample / "bin"))
        golden_files.push_back(e.path().filename().string());
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(p.dir() / "bin"))
        written.push_back(e.path().filename().string());
    std::sort(golden_files.begin(), golden_files.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, golden_files);
    for (const std::string& f : golden_files) {
        const Bytes built = ascii(gw::test::read_file(p.dir() / "bin" / f));
        EXPECT_TRUE(same_bytes(built, golden(sample, f.c_str()))) << sample << "/" << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, SampleRebuild, ::testing::Values("sample-ip", "sample-mstp"));

// ---- sample-ip: BACnet/IP, BBMD with three BDT rows, 2048 records with names of 16 characters ---------

// The K310 parameter block: every field the document sets, all other bytes zero.
Bytes ip_parameter_block(bool esp32) {
    return region(2048, {
                            {0, le32(125000)},
                            {4, le32(125000)},
                            {8, le32(9600)},
                            {40, hex("0A 01 02 1E")}, // BACnet_IP 10.1.2.30
                            {44, hex("FF FF 00 00")}, // BACnet_SM 255.255.0.0
                            {48, hex("0A 01 00 01")}, // BACnet_EN_GAT 1: the gateway itself
                            {52, le16(10000)},
                            {54, le16(10001)},
                            {56, le16(10001)},
                            {58, {10}},
                            {59, {32}},
                            {60, le32(9600)},
                            {76, le16(47809)}, // BACnet_PORT
                            {508, le32(2400)}, // Meter_Baud 3
                            {523, {1}},        // Meter_Par 1 as stored
                            {532, hex("08 08 08 08 08 08 08 08")},
                            {559, hex("01 01 01 01")},
                            {564, {1}}, // one wireless node
                            {570, {0xBF}},
                            {590, {1}},
                            {594, {1}}, // Reset_24H
                            {596, le32(0x67C00)},
                            {636, le32(4001)}, // BACnet_DEV_IDE
                            {640, le32(7)},    // Analog Input
                            {660, le32(2)},    // DateTime
                            {664, le32(6)},    // Positive Integer
                            {668, le32(1)},    // String
                            {684, le32(4)},    // command objects
                            {728, le32(0xFB)}, // fixed C field on (0x80) + 0x7B for value 1
                            {872, le32(250)},  // Meter_Extention_TimeOut
                            {1392, le32(esp32 ? 0x310000 : 0)},
                            {1396, le32(esp32 ? 0x320800 : 0)},
                            {1628, esp32 ? hex("0A 01 02 1E FF FF 00 00 0A 01 00 01") : zeros(12)},
                            {1724, le32(1)}, // BBMD
                            {1744, le32(esp32 ? 0x32FF80 : 0x77F80)},
                            {1788, ascii("Boiler House Gateway")},
                            // Byte sums: 5458 for the K310 block; the ESP32 block adds 843.
                            {2044, le32(esp32 ? 0x189D : 0x1552)},
                        });
}

// Node and variable records of the wired nodes, with the addresses of a section at `base`.
Bytes ip_wired_section(std::uint32_t base) {
    const std::uint32_t vars_a = base + 13 + 2 * 23, vars_b = vars_a + 7 * 24, strings = vars_b + 5 * 24;
    const std::uint32_t after_abc = strings + 3;
    auto var = [](const char* head, std::uint32_t value, const char* middle, std::uint32_t unit_address,
                  const char* tail) {
        return cat({hex(head), le16(value), hex(middle), le32(unit_address), hex(tail)});
    };
    return cat({
        hex("20"), le32(base + 13), le32(after_abc), le32(0),
        // Heat meter 1: primary 5, 7 variables, SND_NKE, node state as Analog Input (0x81) at 0, ident. at 4,
        // Cut_After 2 + 1.
        hex("00 00000005 0700"), le32(vars_a), hex("01 00 81 0000 01 0400 00 00 00 03"),
        // Water meter: secondary 12345678 = 0x00BC614E, 5 variables, Reset_App, node state as Positive
        // Integer at 36, no ident. (40), BCD and swap, "By Position", Cut_After 249 + 1.
        hex("01 00BC614E 0500"), le32(vars_b), hex("00 01 01 2400 00 2800 01 01 01 FA"),
        // Type, function field (window 2 -> 1), data field code, value offset, unit, storage, tariff, VIFE,
        // BCD, length, unit string length, its address, position, post operation.
        var("00 00 04", 8, "00 00000000 00000000 00 00 00 00", strings, "01 03"),
        var("02 01 05", 12, "01 01000000 02000000 00 00 00 00", strings, "01 00"),
        var("14 00 07", 16, "00 00000000 00000000 00 00 00 00", strings, "01 00"),
        var("15 00 02", 24, "00 00000000 00000000 00 01 00 03", strings, "01 00"),
        var("13 00 01", 28, "00 00000000 00000000 00 00 00 00", after_abc, "01 00"), // VIFE 0: no memory
        var("17 00 03", 28, "00 FFFFFFFF FFFF0F00 00 00 00 00", after_abc, "01 00"),
        var("13 03 04", 32, "00 00000000 00000000 83 00 00 00", after_abc, "01 00"),
        var("00 00 0D", 40, "00 00000000 00000000 00 00 0C 00", after_abc, "02 00"), // Length 12
        var("08 00 04", 52, "00 00000000 00000000 00 00 00 00", after_abc, "03 00"),
        var("14 00 07", 56, "00 00000000 00000000 00 00 00 00", after_abc, "04 00"),
        var("00 00 04", 64, "00 00000000 00000000 00 00 00 00", after_abc, "05 00"),
        var("00 00 04", 68, "00 00000000 00000000 00 00 00 00", after_abc, "06 00"),
        ascii("cba"),                       // "abc" last character first
        hex("03 01 2C01 00 02"), le32(300), // Meter_Baud, Meter_Par, delay, NS code, 2 nodes, delay again
    });
}

struct Object {
    std::uint32_t value_offset;
    std::uint16_t unit;
    std::uint8_t size;
    std::uint8_t command;
    const char* name;
};

// Object records followed by the name area; names from byte 1, each ended by a zero byte.
Bytes object_section(const std::vector<Object>& objects, std::size_t records, std::uint32_t names_address,
                     std::size_t padded) {
    Bytes table(records * 16, 0), names(0x8800, 0);
    std::size_t pos = 1;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Object& o = objects[i];
        const Bytes rec = cat({le32(o.value_offset),
                               le16(o.unit),
                               {o.size, o.command},
                               le32(names_address + static_cast<std::uint32_t>(pos)),
                               le32(0)});
        std::copy(rec.begin(), rec.end(), table.begin() + static_cast<std::ptrdiff_t>(i * 16));
        const std::string n = o.name;
        std::copy(n.begin(), n.end(), names.begin() + static_cast<std::ptrdiff_t>(pos));
        pos += n.size() + 1;
    }
    Bytes out = cat({table, names});
    out.resize(padded, 0);
    return out;
}

// Group by group: Analog Input, DateTime, Positive Integer, String, commands.
const std::vector<Object> IpObjects = {
    {0, 95, 4, 0, "NS_Heat meter 1"},  {8, 19, 4, 0, "Energy consumpti"}, {12, 80, 4, 0, "Volume"},
    {32, 3, 4, 0, "Current VIFE 131"}, {52, 135, 4, 0, "Flow"},           {72, 18, 4, 0, "Radio energy"},
    {76, 95, 4, 0, "Radio volume"},    {16, 95, 8, 0, "Time point"},      {56, 95, 8, 0, "Date"},
    {4, 95, 4, 0, "IN_Heat meter 1"},  {24, 95, 4, 0, "Unit text"},       {28, 95, 4, 0, "Fabrication"},
    {36, 95, 4, 0, "NS_Water meter"},  {64, 95, 4, 0, "Count"},           {68, 95, 4, 0, "IN_Radio meter"},
    {40, 95, 12, 0, "Serial text"},    {0, 95, 4, 1, "Dev4001_ApReS"},    {0, 95, 4, 1, "Dev4001_Addr"},
    {0, 95, 4, 1, "Dev4001_ExCom"},    {0, 95, 4, 1, "Dev4001_ResCo"},
};

const Bytes IpBdt = cat({
    hex("01 00 C0BA 0100000A FFFFFFFF"), // Y, 47808, 10.0.0.1, 255.255.255.255
    hex("00 00 C1BA 090010AC 0000FFFF"), // N, 47809, 172.16.0.9, 255.255.0.0
    hex("01 00 C2BA 00000000 00FFFFFF"), // Y, 47810, 192.168.300.1 is not an address, 255.255.255.0
    zeros(7 * 12),
});

TEST(SampleIp, Bank3HoldsTheK310LayoutWorkedOutByHand) {
    const Bytes b = golden("sample-ip", "bank3.bin");
    ASSERT_EQ(b.size(), 165880u);
    EXPECT_TRUE(same_bytes(slice(b, 0, 0x10800), object_section(IpObjects, 2048, 0x4F800 + 0x8000, 0x10800)));
    // The wireless node's records, addresses from the start of the area, value memory after the wired nodes.
    const Bytes wireless = cat({hex("00 00BC614E 0200 17000000 00 00 00 4400 01 4400 00 00 00 00"),
                                hex("00 00 04 4800 00 00000000 00000000 00 00 00 00 47000000 01 00"),
                                hex("02 00 04 4C00 00 00000000 00000000 00 00 00 00 47000000 01 00")});
    EXPECT_TRUE(same_bytes(slice(b, 0x10800, 0x7C00), region(0x7C00, {{0, wireless}})));
    // ManID 11309, address 12345678, version 1, type 7, the sixteen key bytes, key enabled.
    EXPECT_TRUE(
        same_bytes(slice(b, 0x18400, 0x400),
                   region(0x400, {{0, hex("2D2C 4E61BC00 01 07 0102030405060708090A0B0C0D0E0F10 01")}})));
    EXPECT_TRUE(same_bytes(slice(b, 0x18800, 2048), ip_parameter_block(false)));
    EXPECT_TRUE(same_bytes(slice(b, 0x19000, 0xF780), region(0xF780, {{0, ip_wired_section(0x8800)}})));
    EXPECT_TRUE(same_bytes(slice(b, 0x28780, 120), IpBdt));
}

TEST(SampleIp, Esp32BanksCarryTheirOwnAddresses) {
    EXPECT_TRUE(same_bytes(golden("sample-ip", "bank1_ESP32.bin"), ip_parameter_block(true)));
    const Bytes b = golden("sample-ip", "bank2_ESP32.bin");
    ASSERT_EQ(b.size(), 131064u);
    EXPECT_TRUE(
        same_bytes(slice(b, 0, 0x10800), object_section(IpObjects, 2048, 0x310000 + 0x8000, 0x10800)));
    EXPECT_TRUE(same_bytes(slice(b, 0x10800, 0xF780), region(0xF780, {{0, ip_wired_section(0x320800)}})));
    EXPECT_TRUE(same_bytes(slice(b, 0x1FF80, 120), IpBdt));
}

TEST(SampleIp, LegacyBanksTreatEveryNodeAsWired) {
    const Bytes b1 = golden("sample-ip", "bank1.bin");
    const Bytes block = region(2048, {
                                         {0, le32(250000)},
                                         {12, le32(9600)},
                                         {16, le16(8)},
                                         {40, hex("0A 01 02 1E FF FF 00 00 0A 01 00 01")},
                                         {52, cat({le16(10000), le16(10001), le16(10001), le16(32)})},
                                         {60, le32(2400)},
                                         {64, le16(8)},
                                         {66, le16(3)},                   // Meter_Par 1 (odd) is code 3 here
                                         {80, ascii("Boiler House Gat")}, // the first 16 characters
                                         {96, {0x20}},
                                         {104, le16(47809)},
                                         {132, le32(6)}, // VIFE 131 gives no legacy object
                                         {152, le32(2)},
                                         {156, le32(6)},
                                         {160, le32(1)},
                                         {168, le32(4001)},
                                         {296, le32(4)},
                                         {333, {1, 1, 0, 1}},
                                         {616, le32(0xFFFFFFFF)},
                                         {2044, le32(0x119A)}, // byte sum 4506
                                     });
    ASSERT_EQ(b1.size(), 2471u);
    EXPECT_TRUE(same_bytes(slice(b1, 0, 2048), block));
    // Offsets in the file: nodes at 2057, variables at 2126, 2294 and 2414, strings at 2462, trailer at 2465.
    auto var = [](const char* head, std::uint32_t value, const char* middle, std::uint32_t unit_address,
                  const char* tail) {
        return cat({hex(head), le16(value), hex(middle), le32(unit_address), hex(tail)});
    };
    const Bytes section = cat({
        hex("20"), le32(2057), le32(2465), hex("00 00000005 0700"), le32(2126),
        hex("01 00 81 0000 01 0400 00 00 00 03"), hex("01 00BC614E 0500"), le32(2294),
        hex("00 01 01 2400 00 2800 01 01 01 FA"),
        // The radio meter as a wired node: ID_Primary 7, Cut_After 0 + 1.
        hex("00 00000007 0200"), le32(2414), hex("00 00 00 4400 01 4400 00 00 00 01"),
        var("00 00 04", 8, "00 00000000 00000000 00 00 00 00", 2462, "01 03"),
        var("02 01 05", 12, "01 01000000 02000000 00 00 00 00", 2462, "01 00"),
        var("14 00 07", 16, "00 00000000 00000000 00 00 00 00", 2462, "01 00"),
        var("15 00 02", 24, "00 00000000 00000000 00 01 00 03", 2462, "01 00"),
        var("13 00 01", 28, "00 00000000 00000000 00 00 00 00", 2465, "01 00"),
        var("17 00 03", 28, "00 FFFFFFFF FFFF0F00 00 00 00 00", 2465, "01 00"),
        var("13 03 04", 32, "00 00000000 00000000 83 00 00 00", 2465, "01 00"),
        var("00 00 0D", 40, "00 00000000 00000000 00 00 0C 00", 2465, "02 00"),
        var("08 00 04", 52, "00 00000000 00000000 00 00 00 00", 2465, "03 00"),
        var("14 00 07", 56, "00 00000000 00000000 00 00 00 00", 2465, "04 00"),
        var("00 00 04", 64, "00 00000000 00000000 00 00 00 00", 2465, "05 00"),
        var("00 00 04", 68, "00 00000000 00000000 00 00 00 00", 2465, "06 00"),
        var("00 00 04", 72, "00 00000000 00000000 00 00 00 00", 2465, "01 00"),
        var("02 00 04", 76, "00 00000000 00000000 00 00 00 00", 2465, "01 00"), ascii("cba"),
        hex("03 01 2C01 00 03"), // the short trailer: 3 nodes, no second delay
    });
    EXPECT_TRUE(same_bytes(slice(b1, 2048, b1.size() - 2048), section));

    const std::vector<Object> legacy = {
        {0, 95, 4, 0, "NS_Heat meter 1"}, {8, 19, 4, 0, "Energy consumpti"},
        {12, 80, 4, 0, "Volume"},         {52, 135, 4, 0, "Flow"},
        {72, 18, 4, 0, "Radio energy"},   {76, 95, 4, 0, "Radio volume"},
        {16, 95, 8, 0, "Time point"},     {56, 95, 8, 0, "Date"},
        {4, 95, 4, 0, "IN_Heat meter 1"}, {24, 95, 4, 0, "Unit text"},
        {28, 95, 4, 0, "Fabrication"},    {36, 95, 4, 0, "NS_Water meter"},
        {64, 95, 4, 0, "Count"},          {68, 95, 4, 0, "IN_Radio meter"},
        {40, 95, 12, 0, "Serial text"},   {0, 95, 4, 1, "AppReset_SUBCODE"},
        {0, 95, 4, 1, "Address"},         {0, 95, 4, 1, "Execute_Command"},
        {0, 95, 4, 1, "Reset_Converter"},
    };
    EXPECT_TRUE(same_bytes(golden("sample-ip", "bank2.bin"), object_section(legacy, 2048, 0x68000, 0x10800)));
}

// ---- sample-mstp: BACnet_Type 2, 1024 records with names of 32 characters, a wireless node -------------

Bytes mstp_parameter_block(bool esp32) {
    return region(2048,
                  {
                      {0, le32(125000)},
                      {4, le32(125000)},
                      {8, le32(115200)},        // BACnet_Ser_Baudrate 7
                      {12, le32(2)},            // BACnet_Ser_Parity
                      {40, hex("AC 10 05 14")}, // Eth2_IP 172.16.5.20
                      {44, hex("FF FF 00 00")},
                      {48, hex("FF FF FF FF")}, // Eth2_EN_GAT 0
                      {52, cat({le16(10000), le16(10001), le16(10001)})},
                      {58, {10, 32}},
                      {60, le32(9600)},
                      {496, le32(115200)},
                      {508, le32(9600)}, // Meter_Baud 5
                      {520, {2}},
                      {523, {2}},
                      {532, hex("08 08 08 08 08 08 08 08")},
                      {559, hex("01 01 01 01")},
                      {564, {1}},
                      {570, {0xBF}},
                      {590, {1}},
                      {596, le32(0x67C00)},
                      {640, cat({le32(4)})},
                      {660, cat({le32(1), le32(3), le32(1)})},
                      {684, le32(4)},
                      {712, le32(12000)},
                      {716, {12, 64, 5}}, // MAC, Max_Master, Max_Info_Frames
                      {720, le16(3001)},
                      {728, le32(0x5B)},
                      {1392, le32(esp32 ? 0x310000 : 0)},
                      {1396, le32(esp32 ? 0x320800 : 0)},
                      // The ESP32 copy is the BACnet/IP group: 192.168.10.20, 255.255.255.0, gateway off.
                      {1628, esp32 ? hex("C0 A8 0A 14 FF FF FF 00 FF FF FF FF") : zeros(12)},
                      {1744, le32(esp32 ? 0x32FF80 : 0x77F80)},
                      {1788, ascii("MSTP Gateway North")},
                      {2044, le32(esp32 ? 0x21E6 : 0x1851)}, // byte sums 8678 and 6225
                  });
}

TEST(SampleMstp, K310AndEsp32Images) {
    const Bytes b3 = golden("sample-mstp", "bank3.bin");
    ASSERT_EQ(b3.size(), 165880u);
    const std::vector<Object> objects = {
        {8, 19, 4, 0, "Active energy import total tarif"},
        {12, 5, 4, 0, "Voltage L1"},
        {28, 95, 4, 0, "Manufacturer specific"}, // VIFE 140
        {40, 16, 4, 0, "Heat energy"},
        {16, 95, 8, 0, "Battery change"},
        {0, 95, 4, 0, "NS_Electricity meter main buildi"},
        {4, 95, 4, 0, "IN_Electricity meter main buildi"},
        {24, 95, 4, 0, "Error flags"},
        {32, 95, 8, 0, "Model"},
        {0, 95, 4, 1, "Device12000_AppReset_SUBCODE"},
        {0, 95, 4, 1, "Device12000_Address"},
        {0, 95, 4, 1, "Device12000_Execute_Command"},
        {0, 95, 4, 1, "Device12000_Reset_Converter"},
    };
    EXPECT_TRUE(same_bytes(slice(b3, 0, 0x10800), object_section(objects, 1024, 0x4F800 + 0x4000, 0x10800)));
    const Bytes wireless = cat({hex("00 05397FB1 0100 17000000 00 00 00 2800 00 2800 00 00 00 00"),
                                hex("01 00 04 2800 00 00000000 00000000 00 00 00 00 2F000000 01 00")});
    EXPECT_TRUE(same_bytes(slice(b3, 0x10800, 0x7C00), region(0x7C00, {{0, wireless}})));
    // The key bytes stay zero: wMBus_En_Key is 0.
    EXPECT_TRUE(same_bytes(slice(b3, 0x18400, 0x400), region(0x400, {{0, hex("C514 B17F3905 02 04")}})));
    EXPECT_TRUE(same_bytes(slice(b3, 0x18800, 2048), mstp_parameter_block(false)));
    const Bytes section = cat({
        hex("20 0D880000 B4880000 00000000"),
        hex("00 00000001 0600 24880000 00 00 01 0000 01 0400 00 00 00 0A"),
        hex("00 00 04 0800 00 00000000 00000000 00 00 00 00 B4880000 01 00"),
        hex("13 00 02 0C00 00 00000000 00000000 26 00 00 00 B4880000 01 00"), // VIFE 38
        hex("13 00 07 1000 00 00000000 00000000 32 00 00 00 B4880000 01 00"), // VIFE 50: 8 bytes
        hex("13 00 01 1800 00 00000000 00000000 12 00 00 00 B4880000 01 00"),
        hex("13 00 04 1C00 00 00000000 00000000 8C 00 00 00 B4880000 01 00"),
        hex("18 00 0D 2000 00 00000000 00000000 00 00 08 00 B4880000 01 00"), // Length 8
        hex("05 02 3C00 07 01 3C000000"),
    });
    EXPECT_TRUE(same_bytes(slice(b3, 0x19000, 0xF780), region(0xF780, {{0, section}})));
    EXPECT_TRUE(same_bytes(slice(b3, 0x28780, 120), zeros(120))); // no BBMD on MS/TP

    EXPECT_TRUE(same_bytes(golden("sample-mstp", "bank1_ESP32.bin"), mstp_parameter_block(true)));
    const Bytes e2 = golden("sample-mstp", "bank2_ESP32.bin");
    EXPECT_TRUE(same_bytes(slice(e2, 0, 0x10800), object_section(objects, 1024, 0x310000 + 0x4000, 0x10800)));
    EXPECT_EQ(le(e2, 0x10800 + 1, 4), 0x32080Du);
    EXPECT_EQ(le(e2, 0x10800 + 5, 4), 0x3208B4u);
}

TEST(SampleMstp, Bank1IsTheLegacyMsTpImage) {
    const Bytes b = golden("sample-mstp", "bank1.bin");
    ASSERT_EQ(b.size(), 35238u);
    // Records from 12: nodes, variables at 58 and 202, no unit strings, two alignment bytes, objects at 228.
    const Bytes records = cat({
        hex("0C000000 E4000000 64890000"),
        hex("00 00000001 0600 3A000000 00 00 01 0000 01 0400 00 00 00 0A"),
        hex("00 00000000 0100 CA000000 00 00 00 2800 00 2800 00 00 00 01"), // the radio meter, wired
        hex("00 00 04 0800 00 00000000 00000000 00 00 00 00 E2000000 01 00"),
        hex("13 00 02 0C00 00 00000000 00000000 26 00 00 00 E2000000 01 00"),
        hex("13 00 07 1000 00 00000000 00000000 32 00 00 00 E2000000 01 00"),
        hex("13 00 01 1800 00 00000000 00000000 12 00 00 00 E2000000 01 00"),
        hex("13 00 04 1C00 00 00000000 00000000 8C 00 00 00 E2000000 01 00"),
        hex("18 00 0D 2000 00 00000000 00000000 00 00 08 00 E2000000 01 00"),
        hex("01 00 04 2800 00 00000000 00000000 00 00 00 00 E2000000 01 00"),
        hex("0000"),
    });
    EXPECT_TRUE(same_bytes(slice(b, 0, 228), records));
    // No command objects; VIFE 140 gives no legacy object; names addressed from 0x124000 + 356.
    const std::vector<Object> objects = {
        {8, 19, 4, 0, "Active energy import total tarif"},
        {12, 5, 4, 0, "Voltage L1"},
        {40, 16, 4, 0, "Heat energy"},
        {16, 95, 8, 0, "Battery change"},
        {0, 95, 4, 0, "NS_Electricity meter main buildi"},
        {4, 95, 4, 0, "IN_Electricity meter main buildi"},
        {24, 95, 4, 0, "Error flags"},
        {32, 95, 8, 0, "Model"},
    };
    EXPECT_TRUE(
        same_bytes(slice(b, 228, 128 + 0x8800), object_section(objects, 8, 0x124000 + 356, 128 + 0x8800)));
    const Bytes trailer = cat({
        hex("01 07 02 0C 05 02 3C00 02 07"), // type 2, baud index, parity, MAC, M-Bus line, 2 nodes, NS code
        le32(3),
        zeros(16),
        le32(1),
        le32(3),
        le32(1),
        zeros(16), // "MSTP Gateway North" has 18 characters
        le32(12),
        le32(8),
    });
    EXPECT_TRUE(same_bytes(slice(b, 35172, 66), trailer));
}

} // namespace
