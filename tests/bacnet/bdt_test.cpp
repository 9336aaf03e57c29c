#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "bacnet/bdt_document.hpp"
#include "bacnet/bdt_table.hpp"
#include "support/record_printers.hpp"
#include "support/temp_dir.hpp"

namespace {

using gw::BdtTable;

void fill(BdtTable& t, std::size_t row, const char* enable, const char* ip, const char* mask,
          const char* port, const char* mnemonic) {
    t.cells[row] = {enable, ip, mask, port, mnemonic};
}

TEST(BdtTable, ResetTableIsEnabledAndEmpty) {
    const BdtTable t;
    ASSERT_EQ(t.cells.size(), 10u);
    for (const auto& row : t.cells)
        EXPECT_EQ(row, (std::vector<std::string>{"Y", "", "", "", ""}));
}

TEST(BdtTable, ValidationStopsAtTheFirstFailingRow) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows; // from row 1
        std::optional<std::pair<int, int>> error;   // row, text index
    };
    const Case cases[] = {
        {"all good", {{"Y", "192.168.1.10", "255.255.255.0", "47808", "north"}}, std::nullopt},
        {"a mask need not be contiguous", {{"Y", "10.0.0.1", "255.0.255.0", "0", ""}}, std::nullopt},
        {"disabled row with a bad address", {{"N", "999.1.1.1", "", "", ""}}, std::nullopt},
        {"row without address is not checked", {{"Y", "  ", "bad", "x", ""}}, std::nullopt},
        {"empty Enable is not enabled", {{"", "bad", "", "", ""}}, std::nullopt},
        {"lower-case y is enabled", {{"y", "bad", "", "", ""}}, std::make_pair(1, 2126)},
        {"bad address",
         {{"Y", "10.0.0.1", "255.0.0.0", "1", ""}, {"Y", "10.0.0", "255.0.0.0", "1", ""}},
         std::make_pair(2, 2126)},
        {"bad mask", {{"Y", "10.0.0.1", "255.0.0", "1", ""}}, std::make_pair(1, 2127)},
        {"empty port", {{"Y", "10.0.0.1", "255.0.0.0", "", ""}}, std::make_pair(1, 2128)},
        {"port too large", {{"Y", "10.0.0.1", "255.0.0.0", "65536", ""}}, std::make_pair(1, 2128)},
        {"port in hexadecimal", {{"Y", "10.0.0.1", "255.0.0.0", "$FFFF", ""}}, std::nullopt},
        {"gap rows are still checked",
         {{"Y", "10.0.0.1", "255.0.0.0", "1", ""},
          {"Y", "", "", "", ""},
          {"Y", "10.0.0.3", "255.0.0.0", "-1", ""}},
         std::make_pair(3, 2128)},
    };
    for (const Case& c : cases) {
        BdtTable t;
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            t.cells[r] = c.rows[r];
        const auto err = gw::Controllo_dati(t);
        ASSERT_EQ(err.has_value(), c.error.has_value()) << c.what;
        if (err) {
            EXPECT_EQ(err->row, c.error->first) << c.what;
            EXPECT_EQ(err->message, c.error->second) << c.what;
        }
    }
}

TEST(BdtDocument, StoresRowsUpToTheFirstWithoutAddress) {
    BdtTable t;
    fill(t, 0, "Y", "192.168.1.10", "255.255.255.0", "47808", "north & \"main\"");
    fill(t, 1, "N", "10.0.0.2", "255.0.0.0", "47809", "");
    fill(t, 3, "Y", "10.0.0.4", "255.0.0.0", "47810", "after the gap");
    EXPECT_EQ(
        gw::bdt_document_text(t),
        "<BACnet_BDT>"
        "<row Enable=\"Y\" IP_Address=\"192.168.1.10\" SubNet_Mask=\"255.255.255.0\" Port=\"47808\" "
        "Mnemonic=\"north &amp; &quot;main&quot;\"/>"
        "<row Enable=\"N\" IP_Address=\"10.0.0.2\" SubNet_Mask=\"255.0.0.0\" Port=\"47809\" Mnemonic=\"\"/>"
        "</BACnet_BDT><!--SW_VERSION = 1.612-->");

    gw::test::TempDir dir;
    ASSERT_FALSE(gw::write_bdt(t, dir / "BACnet_BDT.xml"));
    const gw::BdtLoad back = gw::read_bdt(dir / "BACnet_BDT.xml");
    ASSERT_EQ(back.status, gw::xml::LoadStatus::Loaded);
    BdtTable stored; // up to the gap
    stored.cells[0] = t.cells[0];
    stored.cells[1] = t.cells[1];
    EXPECT_TRUE(gw::test::same_table(back.table, stored));
}

TEST(BdtDocument, ReadingKeepsResetValuesForWhatCannotBeRead) {
    gw::test::TempDir dir;
    std::string rows;
    for (int i = 0; i < 11; ++i)
        rows += "<row IP_Address=\"10.0.0." + std::to_string(i) + "\"/>";
    gw::test::write_file(
        dir / "BACnet_BDT.xml",
        "<?xml version=\"1.0\"?>\n<!-- edited by hand -->\n<BACnet_BDT>"
        "<row IP_Address=\"1.1.1.1\" SubNet_Mask=\"255.0.0.0\" Mnemonic=\"no enable, no port\"/>"
        "<row Enable=\"N\" Port=\"47808\"/>"
        "<!-- a comment takes its row -->" +
            rows + "</BACnet_BDT>");
    const gw::BdtLoad load = gw::read_bdt(dir / "BACnet_BDT.xml");
    ASSERT_EQ(load.status, gw::xml::LoadStatus::Loaded);
    const auto& c = load.table.cells;
    EXPECT_EQ(c[0], (std::vector<std::string>{"Y", "1.1.1.1", "255.0.0.0", "", "no enable, no port"}));
    EXPECT_EQ(c[1], (std::vector<std::string>{"N", "", "", "47808", ""}));
    EXPECT_EQ(c[2], BdtTable{}.cells[2]);
    EXPECT_EQ(c[3][BdtTable::IP_Address], "10.0.0.0");
    EXPECT_EQ(c[9][BdtTable::IP_Address], "10.0.0.6"); // rows beyond the tenth are ignored
}

TEST(BdtDocument, MissingAndMalformedFiles) {
    gw::test::TempDir dir;
    const gw::BdtLoad missing = gw::read_bdt(dir / "BACnet_BDT.xml");
    EXPECT_EQ(missing.status, gw::xml::LoadStatus::Missing);
    EXPECT_TRUE(gw::test::same_table(missing.table, BdtTable{}));

    gw::test::write_file(dir / "BACnet_BDT.xml", "<BACnet_BDT><row Enable=\"Y\"></BACnet_BDT>");
    const gw::BdtLoad bad = gw::read_bdt(dir / "BACnet_BDT.xml");
    EXPECT_EQ(bad.status, gw::xml::LoadStatus::Malformed);
    EXPECT_NE(bad.error.find("BACnet_BDT.xml"), std::string::npos);
    EXPECT_TRUE(gw::test::same_table(bad.table, BdtTable{}));
}

TEST(BdtDocument, AFailedWriteGivesTheSystemError) {
    gw::test::TempDir dir;
    BdtTable t;
    fill(t, 0, "Y", "1.1.1.1", "255.0.0.0", "1", "");
    const auto err = gw::write_bdt(t, dir / "missing-dir" / "BACnet_BDT.xml");
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("BACnet_BDT.xml"), std::string::npos);
}

} // namespace
