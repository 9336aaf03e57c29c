/*
 * Exercises the EDE export from parsing through file writing. The small builders pargen, variable
 * and node compose XML snippets, and rows_of parses them and passes both documents to
 * build_ede_rows. export_ede is run end to end against temporary or fixture files with a fixed
 * local time, so the output is stable byte for byte. with_host lets the fixture text match builds
 * whose maker host differs from the one stored in the fixtures. The last suite checks how
 * companion files take their names and contents from the EDE file name and the rows.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/bacnet/ede_companions.hpp"
#include "core/bacnet/ede_file.hpp"
#include "core/bacnet/ede_network.hpp"
#include "core/bacnet/ede_rows.hpp"
#include "core/common/product.hpp"
#include "support/result_checks.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::fixture;
using gw::test::read_file;
using gw::test::write_file;

// The clock is fixed so the TIMESTAMP line is reproducible; TimestampIsZeroPadded shows the order
// is year, month, day, hour, minute, second, since {987,12,31,23,59,9} prints as 23:59:09
// 31/12/0987.
const gw::LocalTime Fixed{2024, 2, 7, 9, 5, 3};

// The default build's maker host stands in the fixtures; a build with another host writes its own.
std::string with_host(std::string text) {
    // The next search starts just past the inserted host, so a replacement host that itself
    // contains the fixture host is never matched again, and the loop ends.
    const std::string fixture_host = "www.norvex.com";
    for (std::size_t at = text.find(fixture_host); at != std::string::npos;
         at = text.find(fixture_host, at + gw::product::MakerHost.size()))
        text.replace(at, fixture_host.size(), gw::product::MakerHost);
    return text;
}

// The serial device element is fixed at 77 so the MS/TP cases in DeviceInstanceText are easy to
// recognise; limit and type default to "0".
std::string pargen(const std::string& device, const std::string& limit = "0", const std::string& type = "0") {
    return "<Par_Gen><BACnet_DEV_IDE>" + device + "</BACnet_DEV_IDE><BACnet_Desc_Chars_Limit>" + limit +
           "</BACnet_Desc_Chars_Limit><BACnet_Type>" + type + "</BACnet_Type><BACnet_Ser_DEV_IDE>77" +
           "</BACnet_Ser_DEV_IDE></Par_Gen>";
}

// By default a variable is enabled, with Type 0 and Dim 2; an empty enable string writes
// Enable="".
std::string variable(const std::string& desc, const std::string& attrs = "Type=\"0\" Dim=\"2\"",
                     const std::string& enable = "1") {
    return "<Variabile Enable=\"" + enable + "\" Desc=\"" + desc + "\" " + attrs + "/>";
}

std::string node(const std::string& attrs, const std::string& variables) {
    return "<Nodo " + attrs + ">" + variables + "</Nodo>";
}

// A parse failure is recorded as a test failure, but value() is still called, so callers must pass
// well-formed XML.
std::vector<gw::EdeObject> rows_of(const std::string& pargen_xml, const std::string& nodes_xml) {
    auto params = gw::parse_ede_parameters(pargen_xml);
    auto network = gw::parse_ede_network("<M-Bus_Network>" + nodes_xml + "</M-Bus_Network>");
    EXPECT_TRUE(gw::test::succeeded(params));
    EXPECT_TRUE(gw::test::succeeded(network));
    return gw::build_ede_rows(params.value(), network.value());
}

std::vector<std::string> keynames(const std::vector<gw::EdeObject>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.Keyname);
    return out;
}

// The comparison covers every byte, including the CRLF line ends and the header, against the
// fixture with its host swapped for this build's host.
TEST(EdeExport, BoilerExampleIsWrittenByteForByte) {
    gw::test::TempDir out;
    const fs::path dir = fixture("bacnet/boiler_energy");
    ASSERT_TRUE(gw::test::succeeded(
        gw::export_ede("Plant", dir / "ParGen.xml", dir / "M_Bus.xml", out / "plant.csv", Fixed)));
    EXPECT_EQ(read_file(out / "plant.csv"), with_host(read_file(dir / "expected.csv")));
}

// With limit "0", names are cut to 16 characters: "NS_Heat meter of" is exactly 16, and the device
// rows use their short names such as "Dev1000_ApReS".
TEST(EdeExport, NamesAreCutInObjectNameDescriptionAndKeyname) {
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const std::string node_attrs = "ID_Primary=\"5\" Descrizione=\"Heat meter of block C\" Node_State=\"1\"";
    auto rows = rows_of(pargen("1000"), node(node_attrs, variable(twenty)));
    // The six rows are the node state row (Node_State="1"), the variable row and the four device
    // rows.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].ObjectName, "NS_Heat meter of");
    EXPECT_EQ(rows[1].ObjectName, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(rows[1].Description, "ABCDEFGHIJKLMNOP");
    // A keyname joins the device instance, the node address (P- plus the primary address), the cut
    // name and the counter of the object's type.
    EXPECT_EQ(rows[1].Keyname, "1000_P-5_ABCDEFGHIJKLMNOP_0");
    EXPECT_EQ(rows[2].ObjectName, "Dev1000_ApReS");

    // "1" allows 32 characters and names the device rows in full.
    rows = rows_of(pargen("1000", "1"), node(node_attrs, variable(twenty + twenty)));
    EXPECT_EQ(rows[0].ObjectName, "NS_Heat meter of block C");
    EXPECT_EQ(rows[1].ObjectName, (twenty + twenty).substr(0, 32));
    EXPECT_EQ((std::vector<std::string>{rows[2].ObjectName, rows[3].ObjectName, rows[4].ObjectName,
                                        rows[5].ObjectName}),
              (std::vector<std::string>{"Device1000_AppReset_SUBCODE", "Device1000_Address",
                                        "Device1000_Execute_Command", "Device1000_Reset_Converter"}));

    // Characters, not bytes, are counted.
    rows = rows_of(pargen("1"), node("ID_Primary=\"1\"", variable("Wärmezähler Ödön-Straße 12")));
    EXPECT_EQ(rows[0].ObjectName, "Wärmezähler Ödön");
}

// A node with MBus_Type 0 or 2 is wireless and is addressed as W- with eight hex digits of
// wMBus_Add (00000000 when absent). An ID_Primary gives P-, and Node_ID_Type 1 gives S- with
// ID_Secondary. Wired nodes come before wireless ones whatever their order in the document.
TEST(EdeExport, WiredNodesComeFirstAndCountersRunPerType) {
    const std::string nodes =
        node(
            "MBus_Type=\"0\" wMBus_Add=\"439041101\" Descrizione=\"Radio\" Node_State=\"1\" NS_VarType=\"1\"",
            variable("R1")) + // 0x1A2B3C4D
        node("ID_Primary=\"7\" Descrizione=\"Wired\" Node_State=\"1\" Ident_Num=\"1\"",
             variable("W1") + variable("Clock", "Type=\"20\"") + variable("Text", "Type=\"0\" Dim=\"7\"")) +
        node("MBus_Type=\"0\" wMBus_Add=\"0xFFFFFFFE\" Descrizione=\"R\"", variable("R2")) +
        node("Var_List_Type=\"1\" Node_ID_Type=\"1\" ID_Secondary=\"12345678\" ID_Primary=\"3\" "
             "Descrizione=\"Sec\"",
             variable("By pos", "Type=\"0\" Dim=\"2\" BACnet_DataType=\"2\"") + "<!-- not a variable -->") +
        node("MBus_Type=\"2\" Descrizione=\"Other kind\"", variable("X")); // wireless, as in the images
    // A comment before the first node, like the one inside the by-position node, must be skipped
    // rather than read as a node or a variable.
    const auto rows = rows_of(pargen("9"), "<!-- hand edited -->" + nodes);
    // Each object type keeps one counter across all nodes. The positive-integer counter runs 0 and
    // 1 for the wired NS and IN rows, then 2 for the by-position variable (BACnet_DataType 2). The
    // analog counter runs W1 0, the radio NS row 1 (NS_VarType 1), R1 2, R2 3 and X 4. The device
    // rows count 0 to 3 on their own.
    EXPECT_EQ(keynames(rows), (std::vector<std::string>{
                                  "9_P-7_NS_Wired_0", // positive integer 0
                                  "9_P-7_IN_Wired_1", // positive integer 1
                                  "9_P-7_W1_0",       // analog 0
                                  "9_P-7_Clock_0",    // date-time 0
                                  "9_P-7_Text_0",     // string 0
                                  "9_S-12345678_By pos_2",
                                  "9_W-1A2B3C4D_NS_Radio_1", // node state as analog input
                                  "9_W-1A2B3C4D_R1_2",
                                  "9_W-FFFFFFFE_R2_3",
                                  "9_W-00000000_X_4",
                                  "9_Dev9_ApReS_0",
                                  "9_Dev9_Addr_1",
                                  "9_Dev9_ExCom_2",
                                  "9_Dev9_ResCo_3",
                              }));
    // These types are index-aligned with the keynames above: 48 is Positive Integer Value, 0
    // Analog Input and 14 Multistate Output, as the companion file names them.
    const std::vector<std::string> types = {"48", "48", "0", "44", "40", "48", "0",
                                            "0",  "0",  "0", "14", "14", "14", "14"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].ObjectType, types[i]) << i;
    EXPECT_EQ(rows[1].UnitCode, "95");
    EXPECT_EQ(rows[2].UnitCode, "95"); // no BACnet_EngUnits: no-units, not the type's default
}

// Variables with Enable "0" or empty are left out, and a node left with no enabled variable gives
// no rows at all, not even its state or ident rows. Enable_Node "0" drops a node, but an
// unreadable "x" keeps it. Type 19 with VIFE 0 makes no object, while VIFE 38 does.
TEST(EdeExport, WhichNodesAndVariablesTakePart) {
    const std::string nodes =
        node("ID_Primary=\"1\" Descrizione=\"All off\" Node_State=\"1\" Ident_Num=\"1\"",
             variable("off", "Type=\"0\"", "0") + variable("empty Enable", "Type=\"0\"", "")) +
        node("Enable_Node=\"0\" ID_Primary=\"2\" Descrizione=\"Disabled\"", variable("V")) +
        node("Enable_Node=\"x\" ID_Primary=\"3\" Descrizione=\"Unreadable enable\"", variable("V3")) +
        node("ID_Primary=\"4\" Descrizione=\"Kinds\" Node_State=\"1\"",
             variable("A", "Type=\"0\" BACnet_EngUnits=\"62\"") +
                 variable("no object", "Type=\"19\" VIFE=\"0\"") + variable("B", "Type=\"19\" VIFE=\"38\"") +
                 variable("Long", "Type=\"99\" Dim=\"7\""));
    auto rows = rows_of(pargen("1"), nodes);
    // P-3 has no Node_State, so it has no NS row. V3 takes analog 0, NS_Kinds takes positive
    // integer 0, A and B take analog 1 and 2, and Long starts its own counter at 0.
    EXPECT_EQ(keynames(rows), (std::vector<std::string>{
                                  "1_P-3_V3_0", "1_P-4_NS_Kinds_0", "1_P-4_A_1", "1_P-4_B_2", "1_P-4_Long_0",
                                  "1_Dev1_ApReS_0", "1_Dev1_Addr_1", "1_Dev1_ExCom_2", "1_Dev1_ResCo_3"}));
    EXPECT_EQ(rows[2].UnitCode, "62");
    EXPECT_EQ(rows[4].ObjectType, "40");

    // The same variable in a "By Position" node follows BACnet_DataType 3: no object.
    rows = rows_of(pargen("1"),
                   node("Var_List_Type=\"1\" Descrizione=\"P\"", variable("S", "BACnet_DataType=\"3\"")));
    // Four rows means only the device rows remain.
    EXPECT_EQ(rows.size(), 4u);
}

// The device text goes as read into keynames and DevObjInstance, while device row names use its
// number, which falls back to 1 when unreadable. BACnet_Type 1 and 2 read the serial element (77)
// instead; an unreadable type keeps BACnet_DEV_IDE.
TEST(EdeExport, DeviceInstanceText) {
    struct Case {
        std::string pargen;
        std::string first_key, first_device_name, dev_obj_instance;
    } cases[] = {
        {pargen("abc"), "abc_P-0_V_0", "Dev1_ApReS", "abc"},           // not a number: device 1
        {pargen(" 12"), " 12_P-0_V_0", "Dev12_ApReS", " 12"},          // text kept as read
        {pargen("1000", "0", "1"), "77_P-0_V_0", "Dev77_ApReS", "77"}, // MS/TP reads its own element
        {pargen("1000", "0", "2"), "77_P-0_V_0", "Dev77_ApReS", "77"},
        {pargen("1000", "0", "x"), "1000_P-0_V_0", "Dev1000_ApReS", "1000"},
        {"<Par_Gen/>", "_P-0_V_0", "Dev1_ApReS", ""},
    };
    for (const Case& c : cases) {
        const auto rows = rows_of(c.pargen, node("Descrizione=\"N\"", variable("V")));
        // Five rows: the variable and the four device rows, because a node without Node_State has
        // no state row.
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0].Keyname, c.first_key);
        EXPECT_EQ(rows[0].DevObjInstance, c.dev_obj_instance);
        EXPECT_EQ(rows[1].ObjectName, c.first_device_name);
        EXPECT_EQ(rows[1].Keyname, c.dev_obj_instance + "_" + c.first_device_name + "_0");
    }
}

// Neither document exists in the fresh directory, yet the export succeeds, writing the header and
// four device rows with an empty instance and device number 1.
TEST(EdeExport, MissingDocumentsGiveHeaderAndDeviceRows) {
    gw::test::TempDir dir;
    ASSERT_TRUE(gw::test::succeeded(
        gw::export_ede("P", dir / "ParGen.xml", dir / "M_Bus.xml", dir / "e.csv", Fixed)));
    const std::string text = read_file(dir / "e.csv");
    const std::string tail =
        "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
        "unit-code;\r\n"
        "_Dev1_ApReS_0;;Dev1_ApReS;14;0;Dev1_ApReS;95;\r\n"
        "_Dev1_Addr_1;;Dev1_Addr;14;1;Dev1_Addr;95;\r\n"
        "_Dev1_ExCom_2;;Dev1_ExCom;14;2;Dev1_ExCom;95;\r\n"
        "_Dev1_ResCo_3;;Dev1_ResCo;14;3;Dev1_ResCo;95;\r\n";
    // This guard keeps the substr below from throwing when the file is shorter than expected.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// A field is wrapped in double quotes when it holds ';', '"', CR or LF, and inner quotes are
// doubled; single quotes and commas are left as they are.
TEST(EdeExport, FieldsThatWouldBreakTheirRowAreQuoted) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain text", "plain text"},
        {"", ""},
        {"a;b", "\"a;b\""},
        {"12\" pipe", "\"12\"\" pipe\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\""},
        {"'single' and, comma", "'single' and, comma"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gw::ede_field(c.in), c.out) << c.in;

    const auto rows = rows_of(pargen("5"), node("ID_Primary=\"2\" Descrizione=\"Hall\"", variable("In;Out")));
    // The semicolon in the project name makes the whole PROJECT_NAME value, host prefix included,
    // one quoted field, while the blank after "PROJECT_NAME;" stays outside the quotes.
    const std::string text = gw::ede_file_text("Site;A", rows, Fixed);
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              with_host("PROJECT_NAME;\" www.norvex.com-GW4011-Site;A\";;;;;;"));
    // Only text fields holding the semicolon are quoted; the instance, type and unit numbers stay
    // bare.
    EXPECT_NE(text.find("\r\n\"5_P-2_In;Out_0\";5;\"In;Out\";0;0;\"In;Out\";95;\r\n"), std::string::npos);
}

// ü and ö become single Windows-1252 bytes, € and the en dash become 0x80 and 0x96, and each
// character outside the code page becomes one '?'. No UTF-8 byte-order mark is written.
TEST(EdeExport, FileIsWindows1252) {
    gw::test::TempDir dir;
    write_file(dir / "ParGen.xml", pargen("3", "1"));
    write_file(dir / "M_Bus.xml", "<M-Bus_Network>" +
                                      node("Descrizione=\"Zähler\"", variable("Preis € – 日本")) +
                                      "</M-Bus_Network>");
    ASSERT_TRUE(gw::test::succeeded(
        gw::export_ede("Bürö", dir / "ParGen.xml", dir / "M_Bus.xml", dir / "e.csv", Fixed)));
    const std::string text = read_file(dir / "e.csv");
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              with_host("PROJECT_NAME; www.norvex.com-GW4011-B\xFCr\xF6;;;;;;"));
    EXPECT_NE(text.find("\r\n3_P-0_Preis \x80 \x96 ??_0;3;Preis \x80 \x96 ??;0;0;"), std::string::npos);
    EXPECT_EQ(text.find("\xEF\xBB\xBF"), std::string::npos);
}

// Each failure names the document or target that caused it. The old output file keeps its content,
// so nothing is written before both documents have parsed.
TEST(EdeExport, BadDocumentOrTargetIsReportedAndNothingIsWritten) {
    gw::test::TempDir dir;
    write_file(dir / "out.csv", "old");
    write_file(dir / "ParGen.xml", pargen("1"));
    write_file(dir / "M_Bus.xml", "<M-Bus_Network><Nodo></M-Bus_Network>");
    // The network document has an unclosed Nodo while the parameters are valid, so the message
    // must name M_Bus.xml.
    auto err = gw::export_ede("P", dir / "ParGen.xml", dir / "M_Bus.xml", dir / "out.csv", Fixed);
    ASSERT_TRUE(err.failed());
    EXPECT_NE(err.message().find("M_Bus.xml"), std::string::npos);
    EXPECT_EQ(read_file(dir / "out.csv"), "old");

    write_file(dir / "M_Bus.xml", "<M-Bus_Network/>");
    // Now only the parameter document is broken.
    write_file(dir / "ParGen.xml", "<Par_Gen>");
    err = gw::export_ede("P", dir / "ParGen.xml", dir / "M_Bus.xml", dir / "out.csv", Fixed);
    ASSERT_TRUE(err.failed());
    EXPECT_NE(err.message().find("ParGen.xml"), std::string::npos);
    EXPECT_EQ(read_file(dir / "out.csv"), "old");

    write_file(dir / "ParGen.xml", pargen("1"));
    // Both documents are valid here, so only the missing target directory can fail, and the
    // message names the file.
    err = gw::export_ede("P", dir / "ParGen.xml", dir / "M_Bus.xml", dir / "no-such-dir" / "out.csv", Fixed);
    ASSERT_TRUE(err.failed());
    EXPECT_NE(err.message().find("out.csv"), std::string::npos);
}

TEST(EdeExport, TimestampIsZeroPadded) {
    // An empty row list still gives the header. The year is padded to four digits and the seconds
    // to two.
    const std::string text = gw::ede_file_text("P", {}, gw::LocalTime{987, 12, 31, 23, 59, 9});
    EXPECT_NE(text.find("\r\nTIMESTAMP_OF_LAST_CHANGE;23:59:09 31/12/0987;;;;;;\r\n"), std::string::npos);
}

} // namespace

namespace {

// A trailing "_EDE.csv", matched without regard to case, is replaced by "_Units.csv"; any other
// name keeps its stem, or its whole name when it has no extension. A name that is only "_EDE.csv"
// keeps "_EDE" as its prefix.
TEST(EdeCompanions, TakeTheirPrefixFromTheEdeFileName) {
    // The two rows use unit codes 300 and 95 and object types 0 and 14, so both lists have two
    // entries and 300 lies outside the known units.
    const std::vector<gw::EdeObject> rows = {{"k", "1", "A", "0", "0", "A", "300"},
                                             {"k", "1", "B", "14", "0", "B", "95"}};
    const struct {
        const char* ede;
        const char* units;
    } cases[] = {{"dir/Site_EDE.csv", "dir/Site_Units.csv"},
                 {"dir/site_ede.CSV", "dir/site_Units.csv"},
                 {"dir/Objects.csv", "dir/Objects_Units.csv"},
                 {"dir/_EDE.csv", "dir/_EDE_Units.csv"},
                 {"plain", "plain_Units.csv"}};
    for (const auto& c : cases) {
        const auto files = gw::ede_companions(c.ede, rows);
        // There are three files: object types at index 0, units at index 1 and state texts last,
        // as the CLI test's file names show.
        ASSERT_EQ(files.size(), 3u);
        EXPECT_EQ(files[1].file, fs::path(c.units)) << c.ede;
    }
    const auto files = gw::ede_companions("Site.csv", rows);
    EXPECT_EQ(files[0].text,
              "#Encoding of BACnet Object Types;;;\r\n#Code;Object Type;;\r\n0;Analog Input;;\r\n"
              "14;Multistate Output;;\r\n");
    // A unit beyond the list is named as unknown rather than left out.
    EXPECT_EQ(files[1].text,
              "#Encoding of BACnet Engineering Units;\r\n#Code;Unit Text\r\n95;no-units\r\n300;unknown\r\n");
}

} // namespace
