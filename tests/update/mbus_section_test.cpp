// The M-Bus section, the value memory and the object table built from M_Bus.xml.
#include "core/image/variable_rules.hpp"
#include "update_test_support.hpp"

namespace {

using namespace gw::test;
using gw::update::ObjectGroup;
using gw::update::ObjectRule;

constexpr std::size_t K310Section = 0x19000;
constexpr std::size_t Esp32Section = 0x10800;

Attrs var_attrs(const char* desc, const char* type, const char* dim, Attrs more = {}) {
    Attrs a = {{"Enable", "1"}, {"Desc", desc}, {"Type", type}, {"Fun_Field", "0"}, {"Dim", dim}};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

const std::string LineOnly = pargen({{"Meter_Baud", "2"}, {"Meter_Par", "0"}, {"Meter_Req_Delay", "1000"}});

TEST(MBusSection, NoNodesGiveTheHeaderAndTheTrailerInEveryForm) {
    const Built b = build_project(LineOnly, "");
    // Meter_Baud and Meter_Par as stored, the delay, NS code 255 when missing, no nodes, the delay again.
    const Bytes trailer = hex("02 00 E803 FF 00 E8030000");
    EXPECT_TRUE(same_bytes(slice(b["bank3.bin"], K310Section, 0xF780),
                           region(0xF780, {{0, cat({hex("20 0D880000 0D880000 00000000"), trailer})}})));
    EXPECT_TRUE(same_bytes(slice(b["bank2_ESP32.bin"], Esp32Section, 24),
                           cat({hex("20 0D083200 0D083200 00000000"), trailer, {0}})));
    const Bytes& b1 = b["bank1.bin"];
    EXPECT_TRUE(same_bytes(slice(b1, 2048, b1.size() - 2048), hex("20 09080000 09080000 02 00 E803 FF 00")));

    const Built mstp = build_project(pargen({{"BACnet_Type", "1"}}), "");
    const Bytes& m1 = mstp["bank1.bin"];
    EXPECT_TRUE(same_bytes(slice(m1, 0, 12), cat({le32(12), le32(12), le32(12 + 0x8800)})));
    EXPECT_EQ(m1.size(), 12u + 0x8800 + 66);
    // Trailer defaults of the MS/TP image: baud index 3, MAC 0, line defaults, NS code 255, MAC again 1.
    EXPECT_TRUE(same_bytes(slice(m1, 12 + 0x8800, 10), hex("00 03 00 00 00 02 6400 00 FF")));
    EXPECT_EQ(le(m1, 12 + 0x8800 + 58, 4), 1u);
}

TEST(MBusSection, UnitStringsAreReversedAndFollowEachOther) {
    const std::string net =
        network({node({{"ID_Primary", "3"}, {"Cut_After", "0"}},
                      {
                          variable(var_attrs("First", "21", "2", {{"VIF_ASCII", "abc"}})),
                          variable(var_attrs("Not a text unit", "0", "2", {{"VIF_ASCII", "zzz"}})),
                          variable(var_attrs("Second", "21", "2", {{"VIF_ASCII", "XY"}})),
                      })});
    const Built b = build_project(LineOnly, net);
    const Bytes& s = b["bank3.bin"];
    const std::size_t vars = K310Section + 13 + 23, strings = vars + 3 * 24;
    const std::uint32_t strings_address = 0x8800 + 13 + 23 + 3 * 24;
    EXPECT_TRUE(
        same_bytes(slice(s, strings, 5 + 10), cat({ascii("cbaYX"), hex("02 00 E803 FF 01 E8030000")})));
    // Length and address of each string; the variable without one points where the next string starts.
    EXPECT_EQ(le(s, vars + 17, 1), 3u);
    EXPECT_EQ(le(s, vars + 18, 4), strings_address);
    EXPECT_EQ(le(s, vars + 24 + 17, 1), 0u);
    EXPECT_EQ(le(s, vars + 24 + 18, 4), strings_address + 3);
    EXPECT_EQ(le(s, vars + 48 + 17, 1), 2u);
    EXPECT_EQ(le(s, vars + 48 + 18, 4), strings_address + 3);
    EXPECT_EQ(le(s, K310Section + 5, 4), strings_address + 5); // the trailer address
}

TEST(MBusSection, ValueMemoryOfNodeValuesAndVariables) {
    const std::string net = network({
        node({{"ID_Primary", "1"}, {"Node_State", "1"}, {"NS_VarType", "1"}, {"Ident_Num", "1"}},
             {
                 variable(var_attrs("Sel", "19", "2", {{"VIFE", "0"}})),    // no memory, no object
                 variable(var_attrs("Date", "20", "3")),                    // 8 bytes
                 variable(var_attrs("Text", "20", "7", {{"Length", "5"}})), // variable length wins: 5 bytes
                 variable(var_attrs("Last", "0", "2")),
             }),
        node({{"ID_Primary", "2"}, {"Enable_Node", "0"}}, {variable(var_attrs("Off node", "0", "2"))}),
        node({{"ID_Primary", "3"}},
             {variable({{"Enable", "0"}, {"Desc", "Off"}, {"Type", "0"}, {"Dim", "2"}}),
              variable({{"Desc", "No Enable"}, {"Type", "0"}, {"Dim", "2"}})}),
        node({{"ID_Primary", "4"}}, {variable(var_attrs("Next node", "0", "2"))}),
    });
    const Built b = build_project(LineOnly, net);
    const Bytes& s = b["bank3.bin"];
    ASSERT_EQ(b.report.wired_nodes,
              2u); // the disabled node and the node without enabled variables are left out
    const std::size_t node1 = K310Section + 13, node2 = node1 + 23, vars = node2 + 23;
    EXPECT_TRUE(
        same_bytes(slice(s, node1 + 13, 6), hex("81 0000 01 0400"))); // NS at 0 as Analog Input, IN at 4
    EXPECT_EQ(le(s, vars + 3, 2), 8u);
    EXPECT_EQ(le(s, vars + 24 + 3, 2), 8u); // the same offset: VIFE 0 takes none
    EXPECT_EQ(le(s, vars + 48 + 3, 2), 16u);
    EXPECT_EQ(le(s, vars + 72 + 3, 2), 21u);
    EXPECT_EQ(le(s, vars + 72 + 16, 1), 0u); // Length only with Dim 7
    EXPECT_EQ(le(s, vars + 48 + 16, 1), 5u);
    EXPECT_EQ(le(s, node2 + 1, 4), 0x04000000u); // ID 4, most significant byte first
    EXPECT_EQ(le(s, node2 + 14, 2), 25u);        // node_state_address of the next node
    EXPECT_EQ(le(s, vars + 96 + 3, 2), 25u);

    // Objects: node state (Analog Input), then identification number, date, text, in group order.
    const gw::update::ObjectCounts c = b.report.objects;
    EXPECT_EQ(c.analog_input, 3u); // NS_, "Last", "Next node"
    EXPECT_EQ(c.datetime, 1u);
    EXPECT_EQ(c.positive_integer, 1u); // IN_
    EXPECT_EQ(c.string, 1u);
    EXPECT_EQ(le(s, 0 * 16, 4), 0u);     // NS_ at node_state_address 0
    EXPECT_EQ(le(s, 3 * 16, 4), 8u);     // the date
    EXPECT_EQ(le(s, 4 * 16, 4), 4u);     // IN_ at identification_number_address 4
    EXPECT_EQ(le(s, 5 * 16 + 6, 1), 5u); // the text's size is its Length
}

TEST(MBusSection, ValueSizeRule) {
    struct Case {
        std::uint8_t var_type, type, dim, vife, length;
        std::uint16_t data_type;
        std::uint32_t size;
    } cases[] = {
        {0, 0, 2, 0, 0, 0, 4},    {0, 18, 2, 0, 0, 0, 4},   {0, 21, 2, 0, 0, 0, 4},   {0, 25, 2, 0, 0, 0, 4},
        {0, 19, 2, 0, 0, 0, 0},   {0, 19, 2, 147, 0, 0, 0}, {0, 19, 2, 255, 0, 0, 0}, {0, 19, 2, 50, 0, 0, 8},
        {0, 19, 2, 146, 0, 0, 4}, {0, 20, 2, 0, 0, 0, 8},   {0, 26, 2, 0, 0, 0, 0},   {1, 0, 2, 0, 0, 0, 4},
        {1, 0, 2, 0, 0, 1, 8},    {1, 0, 2, 0, 0, 2, 4},    {1, 0, 2, 0, 0, 3, 0},    {1, 20, 7, 0, 9, 1, 9},
        {0, 19, 7, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        gw::IncludedValue v;
        v.Type_Of_Data = c.type;
        v.Dimension = c.dim;
        v.VIFE = c.vife;
        v.Length = c.length;
        v.BACnet_DataType = c.data_type;
        EXPECT_EQ(gw::update::value_size(c.var_type, v), c.size)
            << int(c.var_type) << "/" << int(c.type) << "/" << int(c.dim) << "/" << int(c.vife);
    }
}

TEST(MBusSection, LegacyImagesReadTypeOfDataInVifeTheirOwnWay) {
    struct Case {
        std::uint8_t vife;
        ObjectGroup image, legacy;
    } cases[] = {
        {0, ObjectGroup::None, ObjectGroup::None},
        {1, ObjectGroup::PositiveInteger, ObjectGroup::PositiveInteger},
        {38, ObjectGroup::AnalogInput, ObjectGroup::AnalogInput},
        {50, ObjectGroup::DateTime, ObjectGroup::DateTime},
        {69, ObjectGroup::AnalogInput, ObjectGroup::AnalogInput},
        {125, ObjectGroup::PositiveInteger, ObjectGroup::PositiveInteger},
        {126, ObjectGroup::PositiveInteger, ObjectGroup::None},
        {131, ObjectGroup::AnalogInput, ObjectGroup::None},
        {137, ObjectGroup::AnalogInput, ObjectGroup::None},
        {146, ObjectGroup::AnalogInput, ObjectGroup::None},
        {147, ObjectGroup::None, ObjectGroup::None},
    };
    for (const Case& c : cases) {
        gw::IncludedValue v;
        v.Type_Of_Data = 19;
        v.Dimension = 2;
        v.VIFE = c.vife;
        EXPECT_EQ(object_group(0, v, ObjectRule::Image), c.image) << int(c.vife);
        EXPECT_EQ(object_group(0, v, ObjectRule::Legacy), c.legacy) << int(c.vife);
        // A "By Position" node goes by its data type in both forms.
        v.BACnet_DataType = 2;
        EXPECT_EQ(object_group(1, v, ObjectRule::Legacy), ObjectGroup::PositiveInteger);
        v.Dimension = 7;
        EXPECT_EQ(object_group(0, v, ObjectRule::Legacy), ObjectGroup::String);
    }
}

TEST(ObjectTable, LimitedTableOf1024RecordsIsPaddedToTheFullSection) {
    const std::string net = network({node(
        {{"ID_Primary", "1"}}, {variable(var_attrs("A description of forty characters long!!", "0", "2"))})});
    const Built b = build_project(pargen({{"BACnet_Desc_Chars_Limit", "1"}, {"BACnet_DEV_IDE", "7"}}), net);
    const Bytes& s = b["bank3.bin"];
    EXPECT_EQ(b.report.object_capacity, 1024u);
    // Name area right after 1024 records, at flash 0x4F800 + 0x4000; names of up to 32 characters.
    EXPECT_EQ(le(s, 8, 4), 0x53801u);
    EXPECT_TRUE(
        same_bytes(slice(s, 0x4000, 35), cat({{0}, ascii("A description of forty character"), {0}, {'D'}})));
    EXPECT_EQ(std::string(s.begin() + 0x4022, s.begin() + 0x4022 + 23), "Device7_AppReset_SUBCOD");
    // Zero from the end of the name area to the section's end; the wireless area follows at 0x10800.
    EXPECT_TRUE(same_bytes(slice(s, 0x4000 + 0x8800, 0x10800 - 0xC800), zeros(0x10800 - 0xC800)));
    EXPECT_EQ(b["bank2.bin"].size(), 0x4000u + 0x8800);
    EXPECT_EQ(le(b["bank2.bin"], 8, 4), 0x64001u);
    EXPECT_EQ(le(b["bank2_ESP32.bin"], 8, 4), 0x314001u);
}

TEST(ObjectTable, EmptyNamesPointAtTheAreaItself) {
    const std::string net = network({node({{"ID_Primary", "1"}, {"Descrizione", ""}, {"Ident_Num", "1"}},
                                          {variable(var_attrs("", "0", "2"))})});
    const Built b = build_project(LineOnly, net);
    const Bytes& s = b["bank3.bin"];
    EXPECT_EQ(le(s, 8, 4), 0x57800u);      // the variable: empty name
    EXPECT_EQ(le(s, 16 + 8, 4), 0x57801u); // "IN_" alone
    EXPECT_TRUE(same_bytes(slice(s, 0x8000, 6), cat({{0}, ascii("IN_"), {0}, {'D'}})));
}

} // namespace
