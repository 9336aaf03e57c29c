#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/bacnet/bdt_document.hpp"
#include "core/bacnet/bdt_table.hpp"
#include "core/bacnet/ipv4.hpp"
#include "core/common/xml_text.hpp"
#include "support/record_printers.hpp"
#include "support/result_checks.hpp"
#include "support/temp_dir.hpp"
#include "core/image/bdt_image.hpp"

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
        const gw::CheckResult expected =
            c.error ? gw::CheckResult::fails_in_row(c.error->first, c.error->second) : gw::CheckResult{};
        EXPECT_EQ(gw::check_bdt_rows(t), expected) << c.what;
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
    ASSERT_TRUE(gw::test::succeeded(gw::write_bdt(t, dir / "BACnet_BDT.xml")));
    const gw::Loaded<BdtTable> back = gw::read_bdt(dir / "BACnet_BDT.xml");
    ASSERT_TRUE(gw::test::succeeded(back));
    BdtTable stored; // up to the gap
    stored.cells[0] = t.cells[0];
    stored.cells[1] = t.cells[1];
    EXPECT_TRUE(gw::test::same_table(back.value(), stored));
}

TEST(BdtDocument, ReadingKeepsResetValuesForWhatCannotBeRead) {
    gw::test::TempDir dir;
    gw::test::write_file(
        dir / "BACnet_BDT.xml",
        "<?xml version=\"1.0\"?>\n<!-- edited by hand -->\n<BACnet_BDT>"
        "<row IP_Address=\"1.1.1.1\" SubNet_Mask=\"255.0.0.0\" Mnemonic=\"no enable, no port\"/>"
        "<!-- a comment takes no row, as in the device -->"
        "<entry IP_Address=\"3.3.3.3\" Enable=\"Y\"/>"
        "<row Enable=\"N\" Port=\"47808\"/></BACnet_BDT>");
    const gw::Loaded<BdtTable> load = gw::read_bdt(dir / "BACnet_BDT.xml");
    ASSERT_TRUE(gw::test::succeeded(load));
    const auto& c = load.value().cells;
    EXPECT_EQ(c[0], (std::vector<std::string>{"Y", "1.1.1.1", "255.0.0.0", "", "no enable, no port"}));
    EXPECT_EQ(c[1], (std::vector<std::string>{"N", "", "", "47808", ""})); // "entry" is not a row
    EXPECT_EQ(c[2], BdtTable{}.cells[2]);
}

// What the window shows is what the device gets: the images take the same rows, in the same order.
TEST(BdtDocument, TheImagesTakeTheRowsTheWindowShows) {
    const auto doc = gw::xml::Document::parse(
        "<BACnet_BDT><entry Enable=\"Y\" IP_Address=\"3.3.3.3\" Port=\"3\"/>"
        "<row Enable=\"Y\" IP_Address=\"1.1.1.1\" SubNet_Mask=\"255.0.0.0\" Port=\"1\"/><!--c-->"
        "<Row Enable=\"Y\" IP_Address=\"4.4.4.4\"/>"
        "<row Enable=\"N\" IP_Address=\"2.2.2.2\" SubNet_Mask=\"255.255.0.0\" Port=\"2\"/></BACnet_BDT>");
    ASSERT_TRUE(doc.found());
    gw::update::BdtTable image{};
    gw::update::LoadBdt(image, doc->root());
    const BdtTable shown = gw::bdt_from_root(doc->root());
    gw::update::BdtTable expected{};
    for (std::size_t r = 0; r < BdtTable::Rows; ++r) {
        if (shown.cells[r][BdtTable::IP_Address].empty()) continue;
        const auto ip = gw::check_ipv4(shown.cells[r][BdtTable::IP_Address]).octets;
        const auto mask = gw::check_ipv4(shown.cells[r][BdtTable::SubNet_Mask]).octets;
        const auto port = static_cast<std::uint16_t>(std::stoi(shown.cells[r][BdtTable::Port]));
        const std::uint8_t entry[12] = {shown.cells[r][BdtTable::Enable] == "Y",
                                        0,
                                        static_cast<std::uint8_t>(port),
                                        static_cast<std::uint8_t>(port >> 8),
                                        ip[3],
                                        ip[2],
                                        ip[1],
                                        ip[0],
                                        mask[3],
                                        mask[2],
                                        mask[1],
                                        mask[0]};
        std::copy(std::begin(entry), std::end(entry), expected.begin() + static_cast<std::ptrdiff_t>(r * 12));
    }
    EXPECT_EQ(shown.stored_rows(), 2u);
    EXPECT_EQ(image, expected);
}

// Rows beyond the tenth reach neither the window nor the device; saving the table would lose them, so the
// window does not take such a file.
TEST(BdtDocument, MoreRowsThanTheTableAreRefusedNamingTheCount) {
    gw::test::TempDir dir;
    std::string rows;
    for (int i = 1; i <= 10; ++i)
        rows += "<row IP_Address=\"10.0.0." + std::to_string(i) + "\"/><!-- " + std::to_string(i) + " -->";
    gw::test::write_file(dir / "BACnet_BDT.xml", "<BACnet_BDT>" + rows + "</BACnet_BDT>");
    EXPECT_TRUE(gw::test::succeeded(gw::read_bdt(dir / "BACnet_BDT.xml"))); // ten rows and comments fit

    gw::test::write_file(dir / "BACnet_BDT.xml",
                         "<BACnet_BDT>" + rows + "<row IP_Address=\"10.0.0.11\"/><row/></BACnet_BDT>");
    const gw::Loaded<BdtTable> load = gw::read_bdt(dir / "BACnet_BDT.xml");
    EXPECT_TRUE(load.failed());
    EXPECT_EQ(load.message(),
              "\"" + (dir / "BACnet_BDT.xml").string() +
                  "\" holds 12 rows; the table holds 10. Remove the rows beyond the tenth from the "
                  "file before editing the table here.");
}

// Attributes of another product on the rows, the root's attributes, comments and processing instructions:
// an unedited table is written back byte for byte, and each row's attributes follow it through Insert Row,
// Delete Row and the moving up of rows over empty ones.
TEST(BdtDocument, WhatTheTableDoesNotShowIsKeptAndMovesWithItsRow) {
    const std::string document =
        "<!--before--><BACnet_BDT Owner=\"plant\"><?edited by hand?>"
        "<row Enable=\"Y\" IP_Address=\"10.0.0.1\" SubNet_Mask=\"255.0.0.0\" Port=\"47808\" Mnemonic=\"a\" "
        "Key=\"k1\" Port=\"1\"/><!--second-->"
        "<row Enable=\"N\" IP_Address=\"10.0.0.2\" SubNet_Mask=\"255.0.0.0\" Port=\"47809\" Mnemonic=\"b\" "
        "Key=\"k2\"/>"
        "text</BACnet_BDT><!--SW_VERSION = 1.612--><!--after-->";
    const gw::Loaded<gw::xml::Document> loaded = gw::xml::Document::parse(document);
    const BdtTable t = gw::bdt_from_root(loaded->root());
    EXPECT_EQ(t.other_attributes(0), (gw::xml::Attributes{{"Key", "k1"}, {"Port", "1"}}));
    EXPECT_EQ(gw::bdt_document_text(t.compacted(), loaded->dom()), document);

    BdtTable edited = t;
    edited.insert_row(0); // rows 1 and 2 move to 2 and 3, leaving an empty row 1
    EXPECT_EQ(edited.other_attributes(2), t.other_attributes(1));
    edited.delete_row(1); // the first row goes, with its attributes
    EXPECT_EQ(gw::bdt_document_text(edited.compacted(), loaded->dom()),
              "<!--before--><BACnet_BDT Owner=\"plant\"><?edited by hand?>"
              "<row Enable=\"N\" IP_Address=\"10.0.0.2\" SubNet_Mask=\"255.0.0.0\" Port=\"47809\" "
              "Mnemonic=\"b\" Key=\"k2\"/><!--second-->"
              "text</BACnet_BDT><!--SW_VERSION = 1.612--><!--after-->");

    // A row without an address cannot be stored: one that holds attributes of its own is named too.
    edited.at(1, BdtTable::IP_Address) = "";
    EXPECT_EQ(edited.rows_without_address(), std::vector<std::size_t>{1});
}

// A row element without an address, and an element that is not a row, are not the table's to store: an
// unedited save writes them back as they were, the rows after the stored ones (where the grid shows them
// when read again), the other elements in their place. Rows with an address keep what they hold.
TEST(BdtDocument, RowsWithoutAnAddressAndOtherElementsStayAsTheyWere) {
    const std::string row_without_address = "<row Nnable=\"Y\" IP_AddresS=\"10.0.0.7\" Port=\"5\"/>";
    const std::string stored = "<row Enable=\"Y\" IP_Address=\"10.0.0.1\" SubNet_Mask=\"255.0.0.0\" "
                               "Port=\"1\" Mnemonic=\"m\"><note>kept</note></row>";
    const auto loaded = gw::xml::Document::parse("<BACnet_BDT>" + row_without_address +
                                                 "<meta a=\"1\"><x/></meta>" + stored + "</BACnet_BDT>");
    const BdtTable t = gw::bdt_from_root(loaded->root());
    EXPECT_EQ(t.cells[0], (std::vector<std::string>{"Y", "", "", "5", ""}));
    EXPECT_TRUE(t.rows_without_address().empty());
    const std::string saved = "<BACnet_BDT>" + stored + "<meta a=\"1\"><x/></meta>" + row_without_address +
                              "</BACnet_BDT><!--SW_VERSION = 1.612-->";
    EXPECT_EQ(gw::bdt_document_text(t.compacted(), loaded->dom()), saved);
    const auto again = gw::xml::Document::parse(saved);
    EXPECT_EQ(gw::bdt_document_text(gw::bdt_from_root(again->root()).compacted(), again->dom()), saved);

    // Edited, the row is the user's: it cannot be stored without an address, and is named before it goes.
    BdtTable edited = t;
    edited.at(0, BdtTable::Port) = "6";
    EXPECT_EQ(edited.rows_without_address(), std::vector<std::size_t>{0});
    EXPECT_EQ(gw::bdt_document_text(edited.compacted(), loaded->dom()),
              "<BACnet_BDT>" + stored + "<meta a=\"1\"><x/></meta></BACnet_BDT><!--SW_VERSION = 1.612-->");
    // With an address typed in, it is stored with the attributes the grid does not show.
    edited.at(0, BdtTable::IP_Address) = "10.0.0.7";
    EXPECT_EQ(
        gw::bdt_document_text(edited.compacted(), loaded->dom()),
        "<BACnet_BDT><row Enable=\"Y\" IP_Address=\"10.0.0.7\" SubNet_Mask=\"\" Port=\"6\" Mnemonic=\"\" "
        "Nnable=\"Y\" IP_AddresS=\"10.0.0.7\"/><meta a=\"1\"><x/></meta>" +
            stored + "</BACnet_BDT><!--SW_VERSION = 1.612-->");
}

// Documents a hand or another tool wrote: misspelled and repeated attributes, an unknown element, text and
// a processing instruction inside the root, a comment holding "--" after it. An unedited save keeps all of
// it (a processing instruction without data loses the blank before "?>"; "--" inside a comment, which a
// well-formed document cannot hold, is written "- -"; bytes that are not UTF-8 take their stand-ins), and
// saving again changes nothing.
TEST(BdtDocument, HandWrittenDocumentsSurviveASave) {
    const struct {
        const char* fixture;
        std::string saved;
    } cases[] = {
        {"bacnet/bdt_stray_text_and_dashed_comment.xml",
         "<BACnet_BDT>Arow <?edited?> =\"0\" Dim=\"2\" Uni0.1\"/&gt;</BACnet_BDT><!--SW_VERSION = 1.612-->"
         "<!--S5j\" ID_Secodary=\"1\" Descrizione=\"Boiler\" Send_SND_NKE=\" \" Reset_A12-by hand?> =\"0\" "
         "Dim=\"2\" Uni0.1\"/></BACnet_BDT><!- -S5j\" ID_Secodary=\"1\" Descrizione=\"Boiler\" "
         "Send_SND_NKE=\" \" Reset_A12-->"},
        // as read, but for the instruction and the stand-ins
        {"bacnet/bdt_misspelled_rows_and_unknown_element.xml", ""},
    };
    for (const auto& c : cases) {
        const std::string input = gw::test::read_file(gw::test::fixture(c.fixture));
        std::string expected = c.saved;
        if (expected.empty()) {
            expected = gw::xml::legal_text(input);
            expected.replace(expected.find("<?edited ?>"), 11, "<?edited?>");
        }
        const auto loaded = gw::xml::Document::parse(input);
        ASSERT_TRUE(loaded.found()) << c.fixture;
        const std::string saved =
            gw::bdt_document_text(gw::bdt_from_root(loaded->root()).compacted(), loaded->dom());
        EXPECT_EQ(saved, expected) << c.fixture;
        const auto again = gw::xml::Document::parse(saved);
        EXPECT_EQ(gw::bdt_document_text(gw::bdt_from_root(again->root()).compacted(), again->dom()), saved)
            << c.fixture;
    }
}

TEST(BdtDocument, MissingAndMalformedFiles) {
    gw::test::TempDir dir;
    const gw::Loaded<BdtTable> missing = gw::read_bdt(dir / "BACnet_BDT.xml");
    EXPECT_TRUE(missing.absent());
    EXPECT_TRUE(gw::test::same_table(missing.value(), BdtTable{}));

    gw::test::write_file(dir / "BACnet_BDT.xml", "<BACnet_BDT><row Enable=\"Y\"></BACnet_BDT>");
    const gw::Loaded<BdtTable> bad = gw::read_bdt(dir / "BACnet_BDT.xml");
    EXPECT_TRUE(bad.failed());
    EXPECT_NE(bad.message().find("BACnet_BDT.xml"), std::string::npos);
    EXPECT_TRUE(gw::test::same_table(bad.value(), BdtTable{}));
}

TEST(BdtDocument, AFailedWriteGivesTheSystemError) {
    gw::test::TempDir dir;
    BdtTable t;
    fill(t, 0, "Y", "1.1.1.1", "255.0.0.0", "1", "");
    const auto err = gw::write_bdt(t, dir / "missing-dir" / "BACnet_BDT.xml");
    ASSERT_TRUE(err.failed());
    EXPECT_NE(err.message().find("BACnet_BDT.xml"), std::string::npos);
}

} // namespace
