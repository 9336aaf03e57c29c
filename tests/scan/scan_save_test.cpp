// Saving a scan into M_Bus.xml: attributes in their order, the register counter, check states and
// options, replacing and appending, and the documents that cannot take nodes.
#include <algorithm>
#include <numeric>
#include <thread>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/image/network_reading.hpp"
#include "core/mbus/network_document.hpp"
#include "core/scan/scan_save.hpp"
#include "support/result_checks.hpp"
#include "support/temp_dir.hpp"

namespace gw {
namespace {

using scan::DecodedValue;
using scan::NodeCheck;
using scan::ScannedMeter;
using scan::SlaveChecks;
using scan::WiredSaveOptions;

// Builds a decoded value with the given data field. is_bcd holds for data fields 9 to 14 except
// 13, so field 13, used below for variable-length values, is never BCD and never gets BCDtoINT.
DecodedValue var(int dimension, std::string_view desc, int type, int function = 0, int nbyte = 0) {
    DecodedValue v;
    v.data_field = static_cast<std::uint8_t>(dimension);
    v.type_text = desc;
    v.type_of_data = static_cast<std::int16_t>(type);
    v.function_field = static_cast<std::int16_t>(function);
    v.data_length = nbyte;
    v.is_bcd = dimension >= 9 && dimension <= 14 && dimension != 13;
    return v;
}

// Every slave gets the manufacturer text "GWR", which the save writes as the node's Descrizione.
ScannedMeter slave(std::int16_t primary, std::string id, std::vector<DecodedValue> vars) {
    ScannedMeter s;
    s.primary_address = primary;
    s.secondary_address = std::move(id);
    s.manufacturer_text = "GWR";
    s.values = std::move(vars);
    return s;
}

// A heat meter (16-bit integer, 32-bit real maximum, 4 and 6 bytes of variable-length data, 4-digit
// BCD minimum) and a water meter (32-bit integer).
scan::ScannedMeterList two_slaves() {
    DecodedValue power = var(5, "Power W", 6, 1);
    power.subunit = 1;
    // The largest 32-bit unsigned value. The tests expect it written digit for digit, both in the
    // Desc suffix and in StoNumber, with no wrap or sign.
    power.storage_number = 4294967295;
    power.tariff = 2;
    // Data field 13 with 4 bytes is a variable-length value. Its vif_ascii "lbs" is expected back
    // in VIF_ASCII.
    DecodedValue unit_text = var(13, "VIF is in ASCII", 21, 0, 4);
    unit_text.vif_ascii = "lbs";
    // Type -1 has no type code and is saved as 65535. VIFE type 126 is expected in the VIFE
    // attribute.
    DecodedValue vife = var(13, "Error Flag", -1, 3, 6);
    vife.vife_type = 126;
    vife.vif_ascii = "not written";
    return {slave(5, "12345678",
                  {var(2, "Flow Temperature °C", 12), power, unit_text, vife, var(10, "Volume m3", 2, 2)}),
            slave(11, "01", {var(4, "Volume m3", 2)})};
}

// EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning void.
// A failed parse therefore yields an empty document and prints the text, while the test goes on.
pugi::xml_document parse(const std::string& text) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    return doc;
}

// An absent attribute gives an empty string in pugixml, so a missing attribute shows up as "" in
// the comparisons.
std::string attr(pugi::xml_node n, const char* name) {
    return n.attribute(name).value();
}

TEST(ScanSave, NewDocumentHasEveryAttributeInItsOrder) {
    scan::ScannedMeterList slaves{slave(5, "12345678", {var(2, "Flow Temperature °C", 12)})};
    WiredSaveOptions o;
    o.Node_ID_Type = 1;
    o.Send_SND_NKE = true;
    // With no checks and no existing text (nullopt), a new document is built. The exact string
    // pins down the order of the attributes. The default Cut_After is saved as 2, and Desc gains
    // the "(U0S0T0)" suffix from subunit, storage number and tariff.
    const auto doc = scan::wired_network_document(slaves, {}, o, std::nullopt, "M_Bus.xml");
    ASSERT_EQ(doc.error, "");
    EXPECT_EQ(
        doc.text,
        "<M-Bus_Network><Nodo Enable_Node=\"1\" ID_Primary=\"5\" ID_Secondary=\"12345678\" "
        "Node_ID_Type=\"1\" Descrizione=\"GWR\" Send_SND_NKE=\"1\" Reset_App=\"0\" Cut_After=\"2\">"
        "<Variabile Enable=\"1\" Position=\"1\" Desc=\"Flow Temperature °C (U0S0T0)\" Type=\"12\" "
        "VIF_ASCII=\"\" Fun_Field=\"0\" Length=\"0\" ModReg=\"1\" Dim=\"1\" Unit=\"0\" StoNumber=\"0\" "
        "Tariff=\"0\" VIFE=\"0\" ModScale=\"0\" BCDtoINT=\"0\" SWAP=\"0\" BACnet_EngUnits=\"62\"/></Nodo>"
        "</M-Bus_Network>");
}

// The network window shows a value saved without a unit with its type's usual unit; the images would give it
// none. The save writes that unit, so the window, the device and the EDE file agree.
TEST(ScanSave, EveryValueGetsTheUnitTheWindowShows) {
    const auto doc =
        scan::wired_network_document(two_slaves(), {}, WiredSaveOptions{}, std::nullopt, "M_Bus.xml");
    ASSERT_EQ(doc.error, "");
    // The same text is read the way the network window reads it and the way the device's included
    // network reads it. The two unit lists must match value by value.
    const auto window = read_network_text(doc.text, "M_Bus.xml");
    ASSERT_TRUE(window.ok()) << window.message();
    const auto dom = parse(doc.text);
    const auto device = update::read_included_network(dom.child("M-Bus_Network"));
    // Units are collected in document order across all nodes, so the two vectors compare index by
    // index.
    std::vector<unsigned> shown, built;
    for (const Meter& m : window.value().nodes)
        for (const MeterValue& v : m.values)
            shown.push_back(v.BACnet_EngUnit);
    for (const IncludedMeter& m : device)
        for (const IncludedValue& v : m.values)
            built.push_back(v.BACnet_EngUnit);
    EXPECT_EQ(built, shown);
    EXPECT_EQ(built.front(), 62u); // flow temperature: degrees Celsius, not 95
}

TEST(ScanSave, VariableAttributesAndTheRegisterCounterAcrossSlaves) {
    WiredSaveOptions o;
    o.Check_BCD_to_Int = true;
    const auto doc = scan::wired_network_document(two_slaves(), {}, o, std::nullopt, "M_Bus.xml");
    ASSERT_EQ(doc.error, "");
    const auto dom = parse(doc.text);
    std::vector<std::vector<std::string>> rows;
    // One row per Variabile across both Nodo elements, in document order, so the register counter
    // can be checked across the slave boundary.
    for (auto nodo : dom.child("M-Bus_Network").children("Nodo"))
        for (auto v : nodo.children("Variabile"))
            rows.push_back({attr(v, "Position"), attr(v, "Desc"), attr(v, "Type"), attr(v, "VIF_ASCII"),
                            attr(v, "Fun_Field"), attr(v, "Length"), attr(v, "ModReg"), attr(v, "Dim"),
                            attr(v, "Unit"), attr(v, "StoNumber"), attr(v, "Tariff"), attr(v, "VIFE"),
                            attr(v, "BCDtoINT")});
    // ModReg is the first register of each value. Traced: field 2 takes 1 register (1 to 2), field
    // 5 takes 2 (2 to 4), 4 variable bytes take 2 (4 to 6), 6 bytes take 4 (6 to 10), and BCD
    // field 10 takes 1 (10 to 11).
    const std::vector<std::vector<std::string>> expected = {
        {"1", "Flow Temperature °C (U0S0T0)", "12", "", "0", "0", "1", "1", "0", "0", "0", "0", "0"},
        // A maximum is "2" in the network's list; the counter moves by 1 for 16 bits.
        {"2", "Power W (U1S4294967295T2)", "6", "", "2", "0", "2", "6", "1", "4294967295", "2", "0", "0"},
        // Variable length: 4 bytes take 2 registers ((4 + 1) / 2 = 2.5, to the even 2).
        {"3", "VIF is in ASCII (U0S0T0)", "21", "lbs", "0", "4", "4", "7", "0", "0", "0", "0", "0"},
        // No type code: 65535; 6 bytes take 4 registers (3.5 to the even 4).
        {"4", "Error Flag (U0S0T0)", "65535", "", "3", "6", "6", "7", "0", "0", "0", "126", "0"},
        // A minimum is "1"; BCD converted as asked.
        {"5", "Volume m3 (U0S0T0)", "2", "", "1", "0", "10", "1", "0", "0", "0", "0", "1"},
        // The counter runs on into the next slave.
        {"1", "Volume m3 (U0S0T0)", "2", "", "0", "0", "11", "2", "0", "0", "0", "0", "0"},
    };
    EXPECT_EQ(rows, expected);
    // The secondary address keeps its leading zero, so it is written as the text given, not as a
    // number.
    EXPECT_EQ(attr(dom.child("M-Bus_Network").last_child(), "ID_Secondary"), "01");
}

TEST(ScanSave, RegisterCountByDataField) {
    // Registers for each fixed data field. Field 13 is absent because its size comes from the byte
    // count, and fields 0, 8 and 15 take none.
    const std::vector<std::pair<int, int>> fixed = {{0, 0},  {1, 1},  {2, 1},  {3, 2},  {4, 2},
                                                    {5, 2},  {6, 3},  {7, 4},  {8, 0},  {9, 1},
                                                    {10, 1}, {11, 2}, {12, 2}, {14, 3}, {15, 0}};
    for (auto [dimension, registers] : fixed)
        EXPECT_EQ(scan::register_count(var(dimension, "", 0)), registers) << dimension;
    // For field 13, (bytes + 1) / 2 is rounded half to even. For example, 2 bytes give 1.5 and
    // round to 2, 4 give 2.5 and round to 2, 6 give 3.5 and round to 4, and 191 give 96.
    const std::vector<std::pair<int, int>> variable = {{0, 0}, {1, 1}, {2, 2}, {3, 2},
                                                       {4, 2}, {5, 3}, {6, 4}, {191, 96}};
    for (auto [nbyte, registers] : variable)
        EXPECT_EQ(scan::register_count(var(13, "", 0, 0, nbyte)), registers) << nbyte;
}

TEST(ScanSave, CheckStatesAndOptions) {
    const scan::ScannedMeterList slaves = {slave(1, "1", {var(2, "A", 0), var(2, "B", 0)}),
                                           slave(2, "2", {var(2, "C", 0)}),
                                           slave(3, "3", {var(2, "D", 0), var(2, "E", 0)})};
    // A mixed slave (one variable unchecked) stays polled for its ticked values; an unchecked slave; one
    // without tree nodes.
    const std::vector<SlaveChecks> checks = {{NodeCheck::Mixed, {true, false}},
                                             {NodeCheck::Unchecked, {false}}};
    WiredSaveOptions o;
    o.Reset_App = true;
    o.Cut_After = std::nullopt; // not a number
    const auto dom = parse(scan::wired_network_document(slaves, checks, o, std::nullopt, "M_Bus.xml").text);
    std::vector<std::string> got;
    for (auto n : dom.child("M-Bus_Network").children("Nodo")) {
        got.push_back(attr(n, "Enable_Node") + attr(n, "Reset_App") + attr(n, "Send_SND_NKE") +
                      attr(n, "Cut_After"));
        for (auto v : n.children("Variabile"))
            got.push_back(" " + attr(v, "Enable"));
    }
    // Each node row is Enable_Node, Reset_App, Send_SND_NKE, Cut_After. A mixed slave is enabled
    // with only its ticked variable, and an unchecked slave is disabled along with its variables.
    // A Cut_After of nullopt is saved as 2.
    EXPECT_EQ(got, (std::vector<std::string>{"1102", " 1", " 0", "0102", " 0", "1102", " 1", " 1"}));

    // The frame count less one, within the document's 0..249.
    const std::vector<std::pair<std::optional<std::int64_t>, std::string>> cuts = {
        {3, "2"}, {1, "0"}, {0, "0"}, {-5, "0"}, {250, "249"}, {1000, "249"}, {std::nullopt, "2"}};
    for (const auto& [cut, stored] : cuts) {
        // The same options object is reused, so Reset_App stays set. Only the first node's
        // Cut_After is read.
        o.Cut_After = cut;
        const auto d = parse(scan::wired_network_document(slaves, {}, o, std::nullopt, "M_Bus.xml").text);
        EXPECT_EQ(attr(d.child("M-Bus_Network").child("Nodo"), "Cut_After"), stored);
    }
}

TEST(ScanSave, AMetersControlBytesAreSavedAsVisibleStandIns) {
    DecodedValue unit = var(13, "VIF is in ASCII", 21, 0, 4);
    // Built with an explicit length of 5, so the embedded NUL stays in the string. A plain literal
    // would stop at it.
    unit.vif_ascii = std::string("k\x01W\0h", 5);
    const scan::ScannedMeterList slaves = {slave(1, "1", {unit})};
    test::TempDir dir;
    const auto file = dir / "M_Bus.xml";
    // Replace writes one node, and Append then adds a second to the same file. That is why two
    // nodes are read back below, with the appended one at index 1.
    for (auto mode : {scan::SaveMode::Replace, scan::SaveMode::Append}) {
        ASSERT_TRUE(test::succeeded(scan::save_scanned_network(file, mode, slaves, {}, {})));
        const std::string text = test::read_file(file);
        // Control bytes 0x01 and 0x00 are written as the visible control-picture characters, and
        // no numeric character reference appears in the text.
        EXPECT_NE(text.find("VIF_ASCII=\"k␁W␀h\""), std::string::npos) << text;
        EXPECT_EQ(text.find("&#"), std::string::npos) << text;
    }
    // Read back and written again by the network window's writer, the text stays as shown.
    const Loaded<NetworkDocument> read = read_network_document(file);
    ASSERT_TRUE(test::succeeded(read));
    ASSERT_EQ(read->nodes.size(), 2u);
    EXPECT_EQ(read->nodes[1].values[0].VIF_ASCII, "k␁W␀h");
    std::vector<Meter> nodes = read->nodes;
    // Byte 0x02 in a description also comes out as its control picture when the window's writer
    // produces the XML.
    nodes[0].Description = "bad\x02name";
    const std::string rewritten = network_xml(nodes, read->frame);
    EXPECT_NE(rewritten.find("Descrizione=\"bad␂name\""), std::string::npos);
    EXPECT_EQ(rewritten.find("&#"), std::string::npos) << rewritten;
}

TEST(ScanSave, AppendingKeepsEveryOtherByteOfTheDocument) {
    const scan::ScannedMeterList slaves = {slave(7, "7", {var(2, "A", 0)})};
    // 15 is the length of "<M-Bus_Network>" and 16 that of "</M-Bus_Network>", so added is just
    // the Nodo markup the save would insert.
    const std::string nodes = scan::wired_network_document(slaves, {}, {}, std::nullopt, "M_Bus.xml")
                                  .text.substr(15);               // after <M-Bus_Network>
    const std::string added = nodes.substr(0, nodes.size() - 16); // before </M-Bus_Network>

    // The BOM, declaration, comments, extra root attribute, entity and character references, CDATA
    // and the space inside the end tag must all survive byte for byte. The new nodes go right
    // before the root's end tag.
    const std::string hand_edited =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- site 4 -->\n"
        "<M-Bus_Network Extra='x'>\n  <Nodo Descrizione=\"Old &amp; &#233;\" MBus_Type=\"0\" "
        "wMBus_Key_1=\"7\"><Variabile Desc=\"a\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/></Nodo>\n"
        "  <Other><![CDATA[x < y]]></Other>\n</M-Bus_Network >\n<!--SW_VERSION = 1.612-->\n";
    const std::size_t end_tag = hand_edited.find("</M-Bus_Network >");
    const struct {
        std::string existing;
        std::string expected;
    } cases[] = {
        {hand_edited, hand_edited.substr(0, end_tag) + added + hand_edited.substr(end_tag)},
        {"<M-Bus_Network/><!--SW_VERSION = 1.612-->",
         "<M-Bus_Network>" + added + "</M-Bus_Network><!--SW_VERSION = 1.612-->"},
        {"<M-Bus_Network a=\"/\" />", "<M-Bus_Network a=\"/\" >" + added + "</M-Bus_Network>"},
        {"<M-Bus_Network></M-Bus_Network>\n", "<M-Bus_Network>" + added + "</M-Bus_Network>\n"},
    };
    for (const auto& c : cases) {
        const auto doc = scan::wired_network_document(slaves, {}, {}, c.existing, "M_Bus.xml");
        EXPECT_EQ(doc.error, "");
        EXPECT_EQ(doc.text, c.expected);
    }
}

TEST(ScanSave, DocumentsThatCannotTakeNodesAreRefusedAndLeftAlone) {
    test::TempDir dir;
    const auto file = dir / "M_Bus.xml";
    const struct {
        std::string content;
        std::string message;
    } cases[] = {
        {"<M-Bus_Network><Nodo></M-Bus_Network>", "is not well-formed: "},
        {"", "is not well-formed: "},
        {"<Par_Gen><BACnet_IP1>1</BACnet_IP1></Par_Gen>",
         "is not an M-Bus network: its root element is <Par_Gen>, not <M-Bus_Network>"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><M-Bus_Network/>", "is encoded as ISO-8859-1"},
        {std::string("\xFF\xFE<\0M\0", 6), "is not UTF-8"},
        {std::string("<\0M\0-\0/\0>\0", 10), "is not UTF-8"}, // UTF-16 without a byte-order mark
        {std::string("\0<\0M\0/\0>", 8), "is not UTF-8"},
    };
    const scan::ScannedMeterList slaves = {slave(7, "7", {var(2, "A", 0)})};
    for (const auto& c : cases) {
        test::write_file(file, c.content);
        const Status r = scan::save_scanned_network(file, scan::SaveMode::Append, slaves, {}, {});
        EXPECT_NE(r.message().find("M_Bus.xml\" " + c.message), std::string::npos) << r.message();
        // A message ending in ": " would mean the parser's reason was left out.
        EXPECT_FALSE(r.message().ends_with(": ")) << r.message(); // a reason is given
        EXPECT_EQ(test::read_file(file), c.content);
    }
}

TEST(ScanSave, WritesNothingForAnEmptyListAndReportsTheSystemsError) {
    test::TempDir dir;
    const auto file = dir / "M_Bus.xml";
    // An empty list with Replace succeeds but creates no file, and below it leaves an existing
    // file untouched.
    EXPECT_TRUE(test::succeeded(scan::save_scanned_network(file, scan::SaveMode::Replace, {}, {}, {})));
    EXPECT_FALSE(std::filesystem::exists(file));

    test::write_file(file, "<M-Bus_Network/>");
    EXPECT_TRUE(test::succeeded(scan::save_scanned_network(file, scan::SaveMode::Replace, {}, {}, {})));
    EXPECT_EQ(test::read_file(file), "<M-Bus_Network/>");

    // The parent directory does not exist, so the write fails and the system's error is reported
    // after "Cannot write".
    const Status r = scan::save_scanned_network(dir / "missing" / "M_Bus.xml", scan::SaveMode::Replace,
                                                two_slaves(), {}, {});
    EXPECT_NE(r.message().find("Cannot write"), std::string::npos) << r.message();
}

TEST(ScanSave, ConcurrentAppendsKeepEverySlave) {
    test::TempDir dir;
    const auto file = dir / "M_Bus.xml";
    constexpr int Savers = 6;
    constexpr int Rounds = 4;
    std::vector<std::thread> savers;
    for (int t = 0; t < Savers; ++t)
        savers.emplace_back([&, t] {
            for (int round = 0; round < Rounds; ++round) {
                // t * Rounds + round gives each save its own primary address, 0 to 23 across 6
                // threads of 4 rounds.
                const auto primary = static_cast<std::int16_t>(t * Rounds + round);
                const scan::ScannedMeterList one = {
                    slave(primary, std::to_string(primary), {var(2, "A", 0)})};
                EXPECT_TRUE(
                    test::succeeded(scan::save_scanned_network(file, scan::SaveMode::Append, one, {}, {})));
            }
        });
    for (auto& s : savers)
        s.join();
    const Loaded<NetworkDocument> read = read_network_document(file);
    ASSERT_TRUE(test::succeeded(read));
    std::vector<int> primaries;
    for (const auto& n : read->nodes)
        primaries.push_back(n.Node_ID_Primary);
    std::sort(primaries.begin(), primaries.end());
    std::vector<int> expected(Savers * Rounds);
    std::iota(expected.begin(), expected.end(), 0);
    // After every thread has joined, each primary address from 0 to 23 must appear exactly once. A
    // lost append or a duplicated node would break the sorted match.
    EXPECT_EQ(primaries, expected);
}

TEST(ScanSave, ReplaceThenAppendTwiceReadsBackAsTheNetwork) {
    test::TempDir dir;
    const auto file = dir / "M_Bus.xml";
    const auto slaves = two_slaves();
    ASSERT_TRUE(test::succeeded(scan::save_scanned_network(file, scan::SaveMode::Replace, slaves, {}, {})));
    ASSERT_TRUE(test::succeeded(scan::save_scanned_network(file, scan::SaveMode::Append, slaves, {}, {})));
    // Appending to a file that is not there creates it.
    ASSERT_TRUE(
        test::succeeded(scan::save_scanned_network(dir / "new.xml", scan::SaveMode::Append, slaves, {}, {})));

    const Loaded<NetworkDocument> read = read_network_document(file);
    ASSERT_TRUE(gw::test::succeeded(read));
    ASSERT_EQ(read->nodes.size(), 4u);
    // Nodes 0 and 2 are the heat meter from each save. The check at 486 sees the default Cut_After
    // stored as 2.
    for (std::size_t n : {0u, 2u}) { // the slaves a second time, registers from 1 again
        EXPECT_EQ(read->nodes[n].Description, "GWR");
        EXPECT_EQ(read->nodes[n].Node_ID_Primary, 5);
        EXPECT_EQ(read->nodes[n].Node_ID_Secondary, 12345678);
        EXPECT_EQ(read->nodes[n].Cut_After, 2);
        ASSERT_EQ(read->nodes[n].values.size(), 5u);
        EXPECT_EQ(read->nodes[n].values[2].VIF_ASCII, "lbs");
        EXPECT_EQ(read->nodes[n].values[3].Length, 6);
        EXPECT_EQ(read->nodes[n].values[3].VIFE, 126);
        EXPECT_EQ(read->nodes[n].values[1].Storage_Number, 4294967295u);
    }
    const auto dom = parse(test::read_file(file));
    // The second sibling after the first heat meter is its appended copy. That copy's first
    // variable starts again at ModReg 1, because each save restarts the register counter.
    EXPECT_EQ(attr(dom.child("M-Bus_Network")
                       .find_child_by_attribute("Nodo", "ID_Primary", "5")
                       .next_sibling()
                       .next_sibling()
                       .first_child(),
                   "ModReg"),
              "1");
    // Appending to a missing file wrote the two slaves into a new document.
    EXPECT_EQ(read_network_document(dir / "new.xml")->nodes.size(), 2u);
}

} // namespace
} // namespace gw
