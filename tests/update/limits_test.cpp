// What the builder refuses, what it cuts with a warning, and documents that try to write outside a field.
#include <filesystem>

#include "support/result_checks.hpp"
#include "core/image/bank_placement.hpp"
#include "update_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace gw::test;

// `count` variables spread over nodes of at most 100 variables each.
std::string many_variables(std::size_t count, const Attrs& var, const Attrs& node_extra = {},
                           const std::string& desc = "V") {
    // For example, 250 variables give three nodes of 100, 100 and 50, with ID_Primary 1, 2 and 3.
    // Each Desc ends in its variable's index, so descriptions differ.
    std::vector<std::string> nodes;
    std::vector<std::string> vars;
    auto flush = [&] {
        // The ID is taken before the push, so node numbers start at 1.
        Attrs n = {{"ID_Primary", std::to_string(nodes.size() + 1)}, {"Descrizione", "N"}};
        // Extra node attributes, such as MBus_Type for a wireless node, go after the ID and
        // description.
        n.insert(n.end(), node_extra.begin(), node_extra.end());
        nodes.push_back(node(n, vars));
        vars.clear();
    };
    for (std::size_t i = 0; i < count; ++i) {
        Attrs a = {{"Enable", "1"}, {"Desc", desc + std::to_string(i)}};
        a.insert(a.end(), var.begin(), var.end());
        vars.push_back(variable(a));
        if (vars.size() == 100) flush();
    }
    // Adds the last, partly filled node. A count of 0 gives a network with no nodes.
    if (!vars.empty()) flush();
    return network(nodes);
}

// A 2-byte analog input, the kind counted as Analog Input objects in the refusal text below.
const Attrs AnalogInput = {{"Type", "0"}, {"Fun_Field", "0"}, {"Dim", "2"}};
const Attrs NoObject = {{"Type", "26"}, {"Fun_Field", "0"}, {"Dim", "2"}}; // 24-byte record, nothing else

TEST(Limits, ObjectTableHoldsItsCapacityIncludingTheFourCommandObjects) {
    struct Case {
        const char* limit;
        std::size_t variables;
        bool refused;
    } cases[] = {{"0", 2044, false}, {"0", 2045, true}, {"1", 1020, false}, {"1", 1021, true}};
    // The table holds 2048 objects with limit 0 and 1024 with limit 1. The four command objects
    // count too, so 2044 + 4 = 2048 fits and 2045 + 4 = 2049 is refused.
    for (const Case& c : cases) {
        Project p;
        p.write("ParGen.xml", pargen({{"BACnet_Desc_Chars_Limit", c.limit}}));
        p.write("M_Bus.xml", many_variables(c.variables, AnalogInput));
        const Built b = p.build();
        EXPECT_EQ(bool(b.report.refusal), c.refused) << c.variables;
        // Writing the banks fails exactly when the build was refused.
        EXPECT_EQ(p.builder().WriteBanks(p.dir()).failed(), c.refused);
        EXPECT_EQ(fs::exists(p.dir() / "bin" / "bank3.bin"), !c.refused);
        if (c.refused) {
            const std::string capacity = c.limit[0] == '1' ? "1024" : "2048";
            EXPECT_EQ(*b.report.refusal,
                      "Error!!! Too many BACnet objects: " + std::to_string(c.variables + 4) + " (" +
                          std::to_string(c.variables) +
                          " Analog Input, 0 DateTime, 0 Positive Integer, 0 String, 4 command "
                          "objects); the object table holds " +
                          capacity + ".");
            // A refused build does not even create the bin directory.
            EXPECT_FALSE(fs::exists(p.dir() / "bin"));
        }
    }
}

TEST(Limits, NodeCountsTheImagesCannotHoldAreRefused) {
    // Each wireless node gets its own wMBus_Add from its index and one enabled variable.
    auto wireless_nodes = [](std::size_t n) {
        std::vector<std::string> nodes;
        for (std::size_t i = 0; i < n; ++i)
            nodes.push_back(node({{"MBus_Type", "0"}, {"wMBus_Add", std::to_string(i)}, {"Descrizione", "W"}},
                                 {variable({{"Enable", "1"}, {"Desc", "E"}, {"Type", "0"}, {"Dim", "2"}})}));
        return network(nodes);
    };
    // 32 nodes fill the wireless device table; the 33rd is refused.
    EXPECT_FALSE(build_project("", wireless_nodes(32)).report.refusal);
    EXPECT_EQ(build_project("", wireless_nodes(33)).report.refusal,
              "Error!!! Too many wireless M-Bus nodes: 33; the wireless device table holds 32.");

    // The trailers count the nodes in one byte.
    std::vector<std::string> nodes;
    // All 256 nodes share ID_Primary 1, so only their count is checked here.
    for (int i = 0; i < 256; ++i)
        nodes.push_back(node({{"ID_Primary", "1"}}, {variable({{"Enable", "1"}})}));
    const Built b = build_project("", network(nodes));
    EXPECT_EQ(b.report.refusal,
              "Error!!! Too many M-Bus nodes: 256 (256 wired, 0 wireless); the M-Bus section holds 255.");
    // 255 nodes, the most one byte can count, still build.
    nodes.pop_back();
    EXPECT_FALSE(build_project("", network(nodes)).report.refusal);
}

TEST(Limits, NamesBeyondTheNameAreaAreRefused) {
    // 2044 names of 16 characters and the four command names of a valid device instance fill the area
    // exactly; an eight-digit instance, which only a hand-edited document holds, needs one byte more.
    const std::string net = many_variables(2044, AnalogInput, {}, "Name of 16 chars");
    EXPECT_FALSE(build_project(pargen({{"BACnet_DEV_IDE", "4194303"}}), net).report.refusal);
    const Built b = build_project(pargen({{"BACnet_DEV_IDE", "10000000"}}), net);
    ASSERT_TRUE(b.report.refusal);
    EXPECT_EQ(*b.report.refusal, "Error!!! The BACnet object names need 34817 bytes; the name area holds "
                                 "34816. Shorten some descriptions.");
}

// 27 wired nodes whose section, with the trailer of a ParGen.xml, is 63,308 bytes plus the characters of
// one unit string: 52 characters fill the M-Bus section's place in the image exactly.
std::string wired_section_of(std::size_t unit_characters) {
    // 26 nodes of 100 plain Type 26 records and a 27th of 10, plus one Type 21 record carrying the
    // unit text. Only that text's length varies, so 52 characters reach 63360 bytes and 53 give
    // the 63361 of the refusal below.
    std::vector<std::string> nodes;
    for (int n = 0; n < 27; ++n) {
        std::vector<std::string> vars(n < 26 ? 100 : 10,
                                      variable({{"Enable", "1"}, {"Type", "26"}, {"Dim", "2"}}));
        if (n == 26)
            vars.push_back(variable({{"Enable", "1"},
                                     {"Type", "21"},
                                     {"Dim", "2"},
                                     {"VIF_ASCII", std::string(unit_characters, 'u')}}));
        // Nodes are numbered 1 to 27.
        nodes.push_back(node({{"ID_Primary", std::to_string(n + 1)}}, vars));
    }
    return network(nodes);
}

TEST(Limits, SectionsBeyondTheirPlaceInTheImageAreRefusedWithTheirSizes) {
    struct Case {
        std::string network;
        const char* refusal; // nothing: built
    } cases[] = {
        {wired_section_of(52), nullptr},
        {wired_section_of(53), "Error!!! Too many varaibles selected for M-Bus\n"
                               "The M-Bus section needs 63361 bytes; the image holds 63360."},
        // 3 nodes of 1000 variables that take no value memory and give no object.
        {many_variables(3000, {{"Type", "30"}, {"Dim", "2"}}),
         "Error!!! Too many varaibles selected for M-Bus\n"
         "The M-Bus section needs 72713 bytes; the image holds 63360."},
        // Wireless nodes: the area holds 0x7C00 bytes.
        {many_variables(1300, NoObject, {{"MBus_Type", "0"}}), nullptr},
        {many_variables(1400, NoObject, {{"MBus_Type", "0"}}),
         "Error!!! Too many varaibles selected for wM-Bus\n"
         "The wireless M-Bus area needs 33922 bytes; the image holds 31744."},
    };
    // Each case builds a fresh project. A fitting case must give the full, fixed-size K310 image;
    // a refused one must make WriteBanks fail and leave no bin directory.
    for (const Case& c : cases) {
        Project p;
        p.write("ParGen.xml", pargen({{"BACnet_Type", "0"}}));
        p.write("M_Bus.xml", c.network);
        const Built b = p.build();
        // Refusals are not warnings and the fitting cases are not cut, so no case warns.
        EXPECT_TRUE(b.report.warnings.empty());
        if (!c.refusal) {
            ASSERT_FALSE(b.report.refusal) << *b.report.refusal;
            // bank3.bin has the same size whatever the sections hold.
            EXPECT_EQ(b["bank3.bin"].size(), 165880u);
            continue;
        }
        EXPECT_EQ(b.report.refusal, c.refusal);
        // After a refused build, WriteBanks reports that nothing was built instead of writing
        // partial files.
        EXPECT_EQ(p.builder().WriteBanks(p.dir()).message(), "Error!!! The bank files were not built.");
        EXPECT_FALSE(fs::exists(p.dir() / "bin"));
    }
}

// bank1.bin is written at 0x50000 and bank2.bin at 0x60000: the legacy image, which holds wireless
// nodes as wired ones, has 65,536 bytes. One wired node fills the K310 M-Bus section exactly; a wireless
// node of `wireless_variables` records (one with a unit of `unit_characters`) adds to bank1.bin alone.
std::string full_section_and_a_wireless_node(std::size_t wireless_variables, std::size_t unit_characters) {
    // 2637 plain records and one with a two-character unit make the 63360 bytes that the report
    // shows in every case below.
    std::vector<std::string> wired(2637, variable({{"Enable", "1"}, {"Type", "26"}, {"Dim", "2"}}));
    wired.push_back(variable({{"Enable", "1"}, {"Type", "21"}, {"Dim", "2"}, {"VIF_ASCII", "ab"}}));
    // wireless_variables must be at least 1, because one of the records is the one with the unit.
    std::vector<std::string> radio(wireless_variables - 1,
                                   variable({{"Enable", "1"}, {"Type", "26"}, {"Dim", "2"}}));
    radio.push_back(variable(
        {{"Enable", "1"}, {"Type", "21"}, {"Dim", "2"}, {"VIF_ASCII", std::string(unit_characters, 'u')}}));
    return network(
        {node({{"ID_Primary", "1"}}, wired), node({{"MBus_Type", "0"}, {"wMBus_Add", "7"}}, radio)});
}

TEST(Limits, EveryBankFitsTheRoomTheUpdaterGivesIt) {
    struct Case {
        std::size_t wireless_variables, unit_characters;
        const char* refusal; // nothing: built
    } cases[] = {
        {4, 17, nullptr},
        {4, 18,
         "Error!!! bank1.bin would need 65537 bytes; written at 0x50000 it has room for 65536 bytes, up to "
         "0x60000."},
        {1300, 0,
         "Error!!! bank1.bin would need 96623 bytes; written at 0x50000 it has room for 65536 bytes, up to "
         "0x60000."},
    };
    // With the section full, the wireless node alone decides bank1.bin's size. Four records with a
    // 17-character unit reach 65536 bytes exactly, 18 characters make 65537, and 1300 records make
    // 96623.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wireless_variables);
        Project p;
        p.write("ParGen.xml", pargen({{"BACnet_Type", "0"}}));
        p.write("M_Bus.xml", full_section_and_a_wireless_node(c.wireless_variables, c.unit_characters));
        const Built b = p.build();
        // The wired section is full in every case, so only the wireless node pushes bank1.bin over
        // its room.
        EXPECT_EQ(b.report.mbus_section_bytes, 63360u);
        if (!c.refusal) {
            ASSERT_FALSE(b.report.refusal) << *b.report.refusal;
            EXPECT_EQ(b["bank1.bin"].size(), 65536u);
            continue;
        }
        EXPECT_EQ(b.report.refusal, c.refusal);
        EXPECT_EQ(p.builder().WriteBanks(p.dir()).message(), "Error!!! The bank files were not built.");
        EXPECT_FALSE(fs::exists(p.dir() / "bin"));
    }

    // The room of each bank, from where the parameter file puts it to what comes next.
    const std::pair<const char*, std::size_t> rooms[] = {
        {"bank1.bin", 0x10000},        {"bank2.bin", 0x18000},       {"bank3.bin", 0x28800},
        {"bank1_ESP32.bin", 0x107000}, {"bank2_ESP32.bin", 0x20000},
    };
    for (const auto& [bank, room] : rooms) {
        // A bank of exactly its room is accepted, and one byte more is refused.
        EXPECT_FALSE(gw::update::placement_refusal(bank, room)) << bank;
        EXPECT_TRUE(gw::update::placement_refusal(bank, room + 1)) << bank;
    }
}

TEST(Limits, NoValueFromADocumentWritesOutsideItsField) {
    // 10000 characters plus "xyz" make 10003, whose low byte is 19.
    const std::string huge_text(10000, 'u');
    const std::string net = network({
        node({{"ID_Primary", "4294967301"},
              {"Descrizione", std::string(300, 'd')},
              {"Cut_After", "9223372036854775807"},
              {"Node_State", "-1"},
              {"Var_List_Type", "zz"}},
             {
                 variable({{"Enable", "1"},
                           {"Desc", std::string(300, 'n')},
                           {"Type", "21"},
                           {"Fun_Field", "2"},
                           {"Dim", "7"},
                           {"Length", "1000000"},
                           {"Position", "-5"},
                           {"VIF_ASCII", huge_text + "xyz"},
                           {"StoNumber", "99999999999"},
                           {"BACnet_EngUnits", "70000"},
                           {"VIFE", "-1"}}),
                 variable({{"Enable", "1"}, {"Desc", "After"}, {"Type", "0"}, {"Dim", "2"}}),
             }),
    });
    const Built b = build_project(pargen({{"BACnet_Type", "1"}}), net);
    ASSERT_FALSE(b.report.refusal);
    const Bytes& k310 = b["bank3.bin"];
    ASSERT_EQ(k310.size(), 165880u);
    // The K310 image's first node starts at 0x19000 + 13. Its record takes 23 bytes, and the first
    // variable record follows it.
    const std::size_t node = 0x19000 + 13, var = node + 23;
    EXPECT_EQ(le(k310, node + 1, 4), 0x05000000u); // 4294967301 keeps its low 32 bits: 5
    EXPECT_EQ(le(k310, node + 22, 1), 0u);         // Cut_After + 1 keeps its low 8 bits
    EXPECT_EQ(le(k310, node + 13, 1), 0xFFu);      // Node_State -1
    // 99999999999 is over 32 bits, so only its low four bytes are kept.
    EXPECT_EQ(le(k310, var + 6, 4), 99999999999ull & 0xFFFFFFFF);
    EXPECT_EQ(le(k310, var + 14, 1), 0xFFu);           // VIFE
    // 1000000 & 0xFF is 64, the Length stored in one byte.
    EXPECT_EQ(le(k310, var + 16, 1), 1000000u & 0xFF); // Length
    EXPECT_EQ(le(k310, var + 17, 1), 10003u & 0xFF);   // Len_VIF_ASCII
    EXPECT_EQ(le(k310, var + 22, 1), 251u);            // Position -5
    // 10003 characters leave a length of 19: that many characters, then straight on to the trailer.
    const std::size_t strings = var + 2 * 24;
    EXPECT_TRUE(same_bytes(slice(k310, strings, 29),
                           cat({ascii(std::string(19, 'u')), hex("00 02 6400 FF 01 64000000")})));
    // Node state -1 takes value memory but gives no object; the text's size is its cut Length.
    EXPECT_TRUE(same_bytes(slice(k310, 0, 32), cat({le32(4 + 64),
                                                    le16(95),
                                                    {4, 0},
                                                    le32(0x57801),
                                                    le32(0),
                                                    le32(4),
                                                    le16(70000 & 0xFFFF),
                                                    {64, 0},
                                                    le32(0x57807),
                                                    le32(0)})));
    // The first variable's 300-character Desc appears as its first 16 characters followed by a
    // zero.
    EXPECT_TRUE(same_bytes(slice(k310, 0x8007, 17), cat({ascii(std::string(16, 'n')), {0}})));
}

TEST(Limits, MalformedDocumentsStopTheBuildAndLeaveEarlierFiles) {
    // A successful build and write come first, so the later cases can show that a refused build
    // leaves the earlier bank3.bin untouched.
    Project p;
    p.write("ParGen.xml", pargen({}));
    ASSERT_FALSE(p.build().report.refusal);
    ASSERT_TRUE(gw::test::succeeded(p.builder().WriteBanks(p.dir())));
    const std::string before = read_file(p.dir() / "bin" / "bank3.bin");

    struct Case {
        const char* file;
        const char* content;
    } cases[] = {{"ParGen.xml", "<Par_Gen><BACnet_Type>0</Par_Gen>"},
                 {"M_Bus.xml", "<M-Bus_Network><Nodo>"},
                 {"ParGen.xml", ""}};
    // Each case breaks one document: an unclosed element, a truncated network, or an empty
    // parameter file.
    for (const Case& c : cases) {
        p.write(c.file, c.content);
        const Built b = p.build();
        ASSERT_TRUE(b.report.refusal) << c.file;
        // The refusal names the document that failed to parse.
        EXPECT_NE(b.report.refusal->find(c.file), std::string::npos) << *b.report.refusal;
        EXPECT_EQ(p.builder().WriteBanks(p.dir()).message(), "Error!!! The bank files were not built.");
        EXPECT_EQ(read_file(p.dir() / "bin" / "bank3.bin"), before);
        // The broken document is restored before the next case, so each case has exactly one
        // fault.
        p.write(c.file, c.file == std::string("ParGen.xml") ? pargen({}) : network({}));
    }

    // BACnet_BDT.xml is read only for a BBMD.
    p.write("BACnet_BDT.xml", "<BACnet_BDT><row");
    EXPECT_FALSE(p.build().report.refusal);
    // With BBMD enabled, the same broken BDT document now stops the build.
    p.write("ParGen.xml", pargen({{"BACnet_EN_BBMD", "1"}}));
    EXPECT_TRUE(p.build().report.refusal);
}

TEST(BdtTable, EntriesFromTheRowsOfABbmd) {
    // Enable y and Y both give 1, and a missing Enable gives 0. An address, mask or port that is
    // not valid comes out as zeros, and a missing Port is 0.
    std::vector<Attrs> rows = {
        {{"Enable", "y"}, {"IP_Address", "10.0.0.1"}, {"SubNet_Mask", "255.0.255.0"}},          // no Port
        {{"IP_Address", "1.2.3"}, {"SubNet_Mask", "255.255.0.0"}, {"Port", "70000"}},           // no Enable
        {{"Enable", "Y"}, {"IP_Address", "192.168.1.300"}, {"SubNet_Mask", ""}, {"Port", "x"}}, // all invalid
    };
    // Rows 3 to 10 add eight more, eleven in all. That is one more than the ten 12-byte entries in
    // the 120 bytes checked below.
    for (int i = 3; i < 11; ++i)
        rows.push_back({{"Enable", "Y"}, {"IP_Address", "9.9.9." + std::to_string(i)}});
    const std::string doc = bdt(rows);
    const Built b = build_project(pargen({{"BACnet_EN_BBMD", "1"}}), "", doc);
    // Port 70000 keeps 4464, that is 0x1170, stored low byte first.
    const Bytes expected = cat({
        hex("01 00 0000 0100000A 00FF00FF"),
        hex("00 00 7011 00000000 0000FFFF"), // Port keeps its low 16 bits
        hex("01 00 0000 00000000 00000000"),
    });
    const Bytes& k310 = b["bank3.bin"];
    EXPECT_TRUE(same_bytes(slice(k310, 0x28780, 36), expected));
    // The tenth row is the one made with i = 9, address 9.9.9.9. Its address sits 4 bytes into
    // entry 9.
    EXPECT_EQ(le(k310, 0x28780 + 9 * 12 + 4, 4), 0x09090909u); // the tenth row; the eleventh has no entry
    // The ESP32 image carries the table loaded in the K310 pass.
    EXPECT_TRUE(same_bytes(slice(b["bank2_ESP32.bin"], 0x1FF80, 120), slice(k310, 0x28780, 120)));
    // Without BBMD the table stays empty.
    EXPECT_TRUE(same_bytes(slice(build_project(pargen({}), "", doc)["bank3.bin"], 0x28780, 120), zeros(120)));
}

} // namespace
