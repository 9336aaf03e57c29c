// The Ethernet updater's parameter file, for every combination of the four option boxes.
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "support/temp_dir.hpp"
#include "core/update/ethernet_update_xml.hpp"

namespace {

namespace fs = std::filesystem;
using gw::update::UpdateOptions;
using gw::update::UpdateSources;

// The operation table, one column per file; "F", "C" and "G" stand for the read-back and go-to-application
// flags, "-" for an element the operation does not have, "M:" and "B:" for a file in MASTER and in the
// configuration's bin directory.
enum Column { Fw85, FwK310, Bank1, Bank2, Bank3, FwEsp32, Bank1Esp32, Bank2Esp32 };
// One element of an Operation: its name, and its value in each of the eight columns, indexed by
// Column.
struct Row {
    const char* element;
    std::array<const char*, 8> values;
};
// clang-format off
const Row OperationTable[] = {
    {"Ope_Protection_Enabled",  {"0x85", "0x198, 0x199", "0x85", "0x85", "0x198, 0x199", "", "", ""}},
    {"Ope_GoToBoot_Before",     {"0", "0", "0", "0", "0", "0", "0", "0"}},
    {"Ope_GoToApp_Before",      {"0", "0", "0", "0", "0", "0", "0", "0"}},
    {"Ope_IP_Address",          {"", "", "", "", "", "", "", ""}},
    {"Ope_Port",                {"2008", "2008", "2008", "2008", "2008", "2008", "2008", "2008"}},
    {"Ope_Port_Sec",            {"2007", "2007", "2007", "2007", "2007", "2007", "2007", "2007"}},
    {"Ope_Erase_Memory",        {"0", "0", "0", "0", "0", "0", "0", "0"}},
    {"Ope_FileName",            {"M:sim4011.sim", "M:Sim4011_K310.sim", "B:bank1.bin", "B:bank2.bin", "B:bank3.bin",
                                 "M:Sim4011_ESP32.sim", "B:bank1_ESP32.bin", "B:bank2_ESP32.bin"}},
    {"Ope_Start_Address",       {"0x8000", "0x8000", "0x50000", "0x60000", "0x4F800", "0x110000", "0x09000", "0x310000"}},
    {"Ope_Memory_Type",         {"0", "0", "0", "0", "0", "0", "0", "0"}},
    {"Ope_Bank_Type",           {"1", "1", "2", "2", "2", "1", "2", "2"}},
    {"Ope_Read_Back",           {"F", "F", "C", "C", "C", "F", "C", "C"}},
    {"Ope_Write_CSS",           {"1", "1", "0", "0", "0", "0", "0", "0"}},
    {"Ope_Address_CSS",         {"0x78100", "0x78100", "0x50100", "0x50100", "0x50100", "0x78100", "0x50100", "0x50100"}},
    {"Ope_Command_CSS",         {"0x0B", "0x0B", "0x0B", "0x0B", "0x0B", "0x0B", "0x0B", "0x0B"}},
    {"Ope_Write_Internal_Data", {"0", "0", "0", "0", "0", "-", "0", "0"}},
    {"Ope_WID_Address",         {"0x78200", "0x78300", "0x78300", "0x78300", "0x78300", "-", "0x07810", "0x07810"}},
    {"Ope_WID_Command",         {"0x0B", "0x0B", "0x0B", "0x0B", "0x0B", "-", "0x02", "0x02"}},
    {"Ope_WID_Data",            {"", "", "", "", "", "-", "0x00, 0x00, 0x00, 0x01", "0x00, 0x00, 0x00, 0x01"}},
    {"Ope_GoToApp_After",       {"G", "G", "0", "1", "1", "G", "0", "1"}},
};
// clang-format on

using Children = std::vector<std::pair<std::string, std::string>>;

// Builds the children that one operation should have for a column, in table order, so the
// comparison also checks element order. For example, the Bank2 column with Read_Conf set gives
// Ope_Read_Back 1 and Ope_GoToApp_After 1, and its file name becomes ProjectDir/bin/bank2.bin.
Children expected_operation(Column c, const UpdateOptions& o, const UpdateSources& src) {
    Children out;
    for (const Row& row : OperationTable) {
        std::string v = row.values[c];
        // The ESP32 firmware column has no Write_Internal_Data group, so those four elements are
        // left out rather than written empty.
        if (v == "-") continue;
        if (v == "F") v = o.Read_Firm ? "1" : "0";
        if (v == "C") v = o.Read_Conf ? "1" : "0";
        // G inverts Conf. When configuration banks are also written, the firmware operations end
        // with 0 instead of 1.
        if (v == "G") v = o.Conf ? "0" : "1";
        // The two-character prefix is dropped and the rest is joined to the directory, so
        // M:sim4011.sim becomes MasterDir/sim4011.sim.
        if (v.starts_with("M:")) v = (src.MasterDir / v.substr(2)).string();
        if (v.starts_with("B:")) v = (src.ProjectDir / "bin" / v.substr(2)).string();
        out.emplace_back(row.element, v);
    }
    return out;
}

// Keeps every child as a name and text pair in document order, so repeated names such as the three
// Protection elements are all kept.
Children children_of(pugi::xml_node n) {
    Children out;
    for (pugi::xml_node c : n.children())
        out.emplace_back(c.name(), c.text().get());
    return out;
}

std::vector<std::string> names_of(pugi::xml_node n) {
    std::vector<std::string> out;
    for (pugi::xml_node c : n.children())
        out.emplace_back(c.name());
    return out;
}

// A fresh temporary directory per test holds the MASTER and configuration paths.
struct EthernetUpdateXml : ::testing::Test {
    gw::test::TempDir dir;
    // Blanks in the directories: the file names go in as element text, whole.
    UpdateSources src{dir / "Program Files" / "MASTER", dir / "Program Files" / "PROJECTS" / "Plant A"};
};

TEST_F(EthernetUpdateXml, EveryCombinationOfTheFourBoxes) {
    // The four low bits of 0 to 15 each set one box, so all sixteen combinations are built exactly
    // once.
    for (int bits = 0; bits < 16; ++bits) {
        const UpdateOptions o{bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8)};
        SCOPED_TRACE("Firmware " + std::to_string(o.Firmware) + " Read_Firm " + std::to_string(o.Read_Firm) +
                     " Conf " + std::to_string(o.Conf) + " Read_Conf " + std::to_string(o.Read_Conf));
        pugi::xml_document doc;
        // The generated text must parse as XML before any element can be checked.
        ASSERT_TRUE(doc.load_string(gw::update::ethernet_update_xml(o, "192.168.2.205", src).c_str()));
        pugi::xml_node root = doc.document_element();
        EXPECT_STREQ(root.name(), "Ethernet_Update");
        // The root's children are compared as a whole list, so a missing, extra or reordered
        // element fails.
        EXPECT_EQ(names_of(root), (std::vector<std::string>{
                                      "Version", "Title", "IP_Address_Dev", "Application_Port", "Boot_Port",
                                      "Address_Protection", "Protections", "Operations", "ESP32"}));
        EXPECT_STREQ(root.child_value("Version"), "1000");
        EXPECT_TRUE(std::string(root.child_value("Title")).ends_with(" - CFG4011 Ethernet Update"));
        EXPECT_STREQ(root.child_value("IP_Address_Dev"), "192.168.2.205");
        EXPECT_STREQ(root.child_value("Application_Port"), "10000");
        EXPECT_STREQ(root.child_value("Boot_Port"), "2007");
        EXPECT_STREQ(root.child_value("Address_Protection"), "0x78000");
        // The three protections are the same whichever boxes are set.
        EXPECT_EQ(children_of(root.child("Protections")),
                  (Children{{"Protection", "0x85"}, {"Protection", "0x198"}, {"Protection", "0x199"}}));
        pugi::xml_node esp32 = root.child("ESP32");
        EXPECT_EQ(names_of(esp32), (std::vector<std::string>{"Address_Protection", "Operations"}));
        EXPECT_STREQ(esp32.child_value("Address_Protection"), "0x7800");

        // Firmware adds the two main firmware operations and the ESP32 one, and Conf adds the bank
        // operations. With neither box set, both Operations elements must be empty.
        std::vector<Column> main_ops, esp32_ops;
        if (o.Firmware) {
            main_ops.insert(main_ops.end(), {Fw85, FwK310});
            esp32_ops.push_back(FwEsp32);
        }
        if (o.Conf) {
            main_ops.insert(main_ops.end(), {Bank1, Bank2, Bank3});
            esp32_ops.insert(esp32_ops.end(), {Bank1Esp32, Bank2Esp32});
        }
        // Both lists are checked the same way: every child must be an Operation, and the whole
        // ordered list must equal the expected one.
        for (auto [operations, columns] : {std::pair{root.child("Operations"), main_ops},
                                           std::pair{esp32.child("Operations"), esp32_ops}}) {
            std::vector<Children> got;
            for (pugi::xml_node op : operations.children()) {
                EXPECT_STREQ(op.name(), "Operation");
                got.push_back(children_of(op));
            }
            std::vector<Children> want;
            for (Column c : columns)
                want.push_back(expected_operation(c, o, src));
            EXPECT_EQ(got, want);
        }
    }
}

TEST_F(EthernetUpdateXml, WrittenBesideTheProgramReplacingAnEarlierFile) {
    const fs::path program_dir = dir / "Program Files";
    // A file already in place must be replaced, not kept or appended to.
    gw::test::write_file(program_dir / "Ethernet_Update.xml", "<old/>");
    // Default options, with every box clear.
    const UpdateOptions o{};
    ASSERT_EQ(gw::update::write_ethernet_update_file(program_dir, o, "10.0.0.7", src), gw::Status());
    // The file on disk holds exactly the text that the generator returns for the same inputs.
    EXPECT_EQ(gw::test::read_file(program_dir / "Ethernet_Update.xml"),
              gw::update::ethernet_update_xml(o, "10.0.0.7", src));
}

TEST_F(EthernetUpdateXml, AFileThatCannotBeWrittenGivesTheSystemsError) {
    // Even as root a directory in the file's place cannot be replaced.
    const fs::path program_dir = dir / "Program Files";
    // A non-empty directory where the file should go makes the write fail.
    fs::create_directories(program_dir / "Ethernet_Update.xml" / "inside");
    auto err = gw::update::write_ethernet_update_file(program_dir, {}, "10.0.0.7", src);
    ASSERT_TRUE(err.failed());
    // The message names the file and carries a reason after a colon.
    EXPECT_NE(err.message().find((program_dir / "Ethernet_Update.xml").string()), std::string::npos)
        << err.message();
    EXPECT_NE(err.message().find(": "), std::string::npos) << err.message();

    // A program directory that does not exist gives the system's own text.
    err = gw::update::write_ethernet_update_file(dir / "missing", {}, "10.0.0.7", src);
    ASSERT_TRUE(err.failed());
    EXPECT_NE(err.message().find("No such file or directory"), std::string::npos) << err.message();
}

} // namespace
