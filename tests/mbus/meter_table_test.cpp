/*
 * Tests export_meter_table and import_meter_table on the meters of a NetworkDocument. Table reads
 * the exported CSV with read_csv and writes it back with append_csv_record, so each test can edit
 * cells by column name and line number before importing. import_meter_table compares the table
 * with the original nodes and returns a MeterTableImport holding the new nodes, counts of added,
 * changed, removed and unchanged meters, and the problems found; whenever there is a problem its
 * nodes are empty. network_xml turns nodes back into the document text for byte-for-byte checks.
 */
#include "core/mbus/meter_table.hpp"

#include <gtest/gtest.h>

#include "core/common/csv_table.hpp"
#include "core/lang/messages.hpp"
#include "core/mbus/network_document.hpp"
#include "generated_network.hpp"
#include "support/temp_dir.hpp"

namespace gw {
namespace {

namespace fs = std::filesystem;
const fs::path Examples = GW_EXAMPLES_DIR;

// EXPECT rather than ASSERT, so a failed read is reported and the value is still taken.
NetworkDocument read_text(const std::string& xml) {
    Loaded<NetworkDocument> r = read_network_text(xml, "M_Bus.xml");
    EXPECT_TRUE(r.found()) << r.message();
    return std::move(r).value();
}

// A table to edit cell by cell, by column name.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    explicit Table(const std::string& csv) {
        const CsvRead r = read_csv(csv);
        EXPECT_EQ(r.error, "");
        header = r.records.front().fields;
        for (std::size_t k = 1; k < r.records.size(); ++k)
            rows.push_back(r.records[k].fields);
    }
    // A missing column records a failure but returns 0, so the edit lands in column 0 instead of
    // stopping the test.
    std::size_t col(std::string_view name) const {
        for (std::size_t c = 0; c < header.size(); ++c)
            if (header[c] == name) return c;
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
    std::string& at(std::size_t row, std::string_view name) { return rows[row][col(name)]; }
    // Rows are numbered as in the file: the header is line 1.
    std::string& line(std::size_t line, std::string_view name) { return at(line - 2, name); }
    // ';' by default, the separator export_meter_table uses when none is given.
    std::string text(char sep = ';') const {
        std::string out;
        append_csv_record(out, header, sep);
        for (const auto& r : rows)
            append_csv_record(out, r, sep);
        return out;
    }
};

// For each document it is first checked that network_xml rewrites it exactly, so any difference
// after the import comes from the table; each is then exported with ';' and with ',' and imported
// back onto the same nodes.
TEST(MeterTable, ExportThenImportChangesNoByte) {
    std::vector<std::pair<std::string, std::string>> documents = {
        {"sample-ip", test::read_file(Examples / "sample-ip" / "M_Bus.xml")},
        {"sample-mstp", test::read_file(Examples / "sample-mstp" / "M_Bus.xml")},
        {"every attribute", test::read_file(test::fixture("mbus/every_attribute.xml"))},
        {"250 meters", test::generated_network(250)},
    };
    for (const auto& [name, xml] : documents) {
        const NetworkDocument doc = read_text(xml);
        ASSERT_EQ(network_xml(doc.nodes, doc.frame), xml) << name << ": the document is the writer's own";
        for (char sep : {';', ','}) {
            const MeterTableImport r = import_meter_table(export_meter_table(doc.nodes, sep), doc.nodes);
            // The message after the assertion is built only when it fails, so problems.front() is
            // read only when there is a problem.
            ASSERT_TRUE(r.ok()) << name << ": " << problem_text(r.problems.front(), LanguageTable());
            EXPECT_TRUE(r.unchanged) << name;
            EXPECT_EQ(r.meters_unchanged, doc.nodes.size()) << name;
            EXPECT_EQ(network_xml(r.nodes, doc.frame), xml) << name;
        }
    }
}

// A text cell that a spreadsheet could run as a formula must not start with = + - @ tab or CR; the
// generated network gives such cells a leading apostrophe, and a description that already starts
// with one gets a second ("''Meter").
TEST(MeterTable, NoTextCellStartsAsAFormula) {
    const NetworkDocument doc = read_text(test::generated_network(250));
    const Table t(export_meter_table(doc.nodes));
    std::size_t quoted = 0;
    for (const auto& row : t.rows)
        for (const char* column : {"Description", "Variable Description", "VIF ASCII String", "M-Bus Type"}) {
            const std::string& cell = row[t.col(column)];
            if (cell.empty()) continue;
            EXPECT_EQ(std::string("=+-@\t\r").find(cell.front()), std::string::npos) << cell;
            if (cell.starts_with("'=HYPERLINK") || cell.starts_with("'+kWh") || cell.starts_with("''Meter"))
                ++quoted;
        }
    // Of 250 meters, those whose description starts "=HYPERLINK", starts with an apostrophe, or
    // whose VIF ASCII string is "+kWh" must be quoted; more than 30 such cells are expected.
    EXPECT_GT(quoted, 30u);
}

// Edits of several kinds in one import: meter 5 is renamed, variable 2 of meter 1 gets unit 81,
// meter 3 is dropped, and a new meter built from meter 2's first row goes first.
TEST(MeterTable, EditsKeepWhatTheTableDoesNotHold) {
    const NetworkDocument doc = read_text(test::read_file(Examples / "sample-ip" / "M_Bus.xml"));
    ASSERT_EQ(doc.nodes.size(), 5u);
    ASSERT_EQ(doc.nodes[4].Description, "Radio meter");
    Table t(export_meter_table(doc.nodes));

    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> new_meter;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const std::string meter = t.at(r, "Meter");
        if (meter == "5") t.at(r, "Description") = "Radio meter B";
        if (meter == "1" && t.at(r, "Variable") == "2") {
            t.at(r, "BACnet Eng. Unit") = "81";
            // Unit Name follows from the unit; a cell that did not follow would be a fault (see
            // the derived-column case below), so it is left empty.
            t.at(r, "Unit Name").clear();
        }
        if (meter == "2" && new_meter.empty()) new_meter = t.rows[r];
        if (meter != "3") rows.push_back(t.rows[r]); // meter 3 goes
    }
    // A new meter from a copy of meter 2's first row, at the front.
    t.rows = rows;
    // "new" in place of a meter number marks the row as a meter to add.
    new_meter[t.col("Meter")] = "new";
    new_meter[t.col("Node ID Type")] = "0";
    new_meter[t.col("Primary ID")] = "42";
    new_meter[t.col("Description")] = "Added";
    t.rows.insert(t.rows.begin(), new_meter);

    // 1 added, 1 removed, 2 changed (meters 1 and 5) and 2 unchanged (meters 2 and 4); 5 - 1 + 1 =
    // 5 meters remain.
    const MeterTableImport r = import_meter_table(t.text(), doc.nodes);
    ASSERT_TRUE(r.ok()) << problem_text(r.problems.front(), LanguageTable());
    EXPECT_EQ(r.meters_added, 1u);
    EXPECT_EQ(r.meters_removed, 1u);
    EXPECT_EQ(r.meters_changed, 2u);
    EXPECT_EQ(r.meters_unchanged, 2u);
    EXPECT_EQ(r.values_changed, 1u);
    ASSERT_EQ(r.nodes.size(), 5u);
    EXPECT_EQ(r.nodes[0].Description, "Added");
    EXPECT_EQ(r.nodes[0].Node_ID_Primary, 42);
    // The new meter has only the one variable that its single row carries.
    EXPECT_EQ(r.nodes[0].values.size(), 1u);
    // Meter 1 now sits at index 1, behind the added one; values[1] is its variable 2.
    EXPECT_EQ(r.nodes[1].values[1].BACnet_EngUnit, 81);
    // Index 3 is meter 4: the added meter and the removed meter 3 leave it at its old index.
    EXPECT_EQ(r.nodes[3], doc.nodes[3]);

    // The radio meter keeps its keys and other attributes, now with its new description.
    Meter radio = doc.nodes[4];
    radio.Description = "Radio meter B";
    EXPECT_EQ(r.nodes[4], radio);
    const std::string xml = network_xml(r.nodes, doc.frame);
    EXPECT_NE(
        xml.find("Descrizione=\"Radio meter B\" Send_SND_NKE=\"0\" Reset_App=\"0\" Node_State=\"0\" "
                 "Ident_Num=\"1\" BCDtoINT_IN=\"0\" Swap_IN=\"0\" Node_ID_Type=\"0\" Var_List_Type=\"0\" "
                 "Cut_After=\"0\" NS_VarType=\"0\" IN_VarType=\"0\" MBus_Type=\"0\" wMBus_ManID=\"11309\""),
        std::string::npos);
    EXPECT_NE(xml.find("wMBus_Key_16=\"16\""), std::string::npos);
    EXPECT_EQ(xml.find("Disabled node"), std::string::npos);
}

// A table holding only Meter, Variable and BACnet Eng. Unit changes just that unit, while every
// field of the missing columns keeps the value it had.
TEST(MeterTable, ColumnsLeftOutKeepTheirFields) {
    const NetworkDocument doc = read_text(test::generated_network(20));
    Table full(export_meter_table(doc.nodes));
    Table t = full;
    const std::vector<std::string> keep = {"Meter", "Variable", "BACnet Eng. Unit"};
    t.header = keep;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        std::vector<std::string> row;
        for (const std::string& c : keep)
            row.push_back(full.at(r, c));
        t.rows[r] = row;
    }
    // Column 2 is BACnet Eng. Unit, the third name in keep.
    t.rows[0][2] = "62";
    const MeterTableImport r = import_meter_table(t.text(), doc.nodes);
    ASSERT_TRUE(r.ok()) << problem_text(r.problems.front(), LanguageTable());
    std::vector<Meter> expected = doc.nodes;
    expected[0].values[0].BACnet_EngUnit = 62;
    EXPECT_EQ(r.nodes, expected);
}

TEST(MeterTable, EveryRowAtFaultIsNamedAndNothingIsTaken) {
    const NetworkDocument doc = read_text(test::read_file(Examples / "sample-ip" / "M_Bus.xml"));
    const std::string csv = export_meter_table(doc.nodes);
    // sample-ip: line 2 is meter 1's first value ("Energy consumption total"), line 5 its "Time point".
    struct Fault {
        std::size_t line;
        std::string column;
        int message;
        std::string words;
    };
    struct Case {
        const char* what;
        std::function<void(Table&)> edit;
        std::vector<Fault> faults;
    };
    // The window's own checks are expected as message numbers with no column or words; the table's
    // own checks as a column and words with message 0.
    const std::vector<Case> cases = {
        {"two rows with the window's own checks",
         [](Table& t) {
             // 1048576 is one above the largest tariff, 0xFFFFF.
             t.line(2, "Tariff") = "1048576";
             t.line(5, "Post Operation") = "7";
         },
         {{2, "", msg::VariableTariffRange, ""}, {5, "", msg::VariableNoPostOperationForTypeOfData, ""}}},
        {"a meter's address used by another",
         [](Table& t) {
             for (auto& row : t.rows)
                 if (row[t.col("Meter")] == "2") row[t.col("Secondary ID")] = "5";
         },
         {{10, "", msg::NodeIdUsedByOther, ""}}},
        {"a primary address out of range",
         [](Table& t) {
             // All of meter 1's rows carry 300, yet the fault is named once, at its first row.
             for (auto& row : t.rows)
                 if (row[t.col("Meter")] == "1") row[t.col("Primary ID")] = "300";
         },
         {{2, "", msg::NodePrimaryIdRange, ""}}},
        {"a code beyond the window's list, and no number",
         [](Table& t) {
             // 26 is one past the last Type of Data code, 25; "many" is no number.
             t.line(3, "Type of Data") = "26";
             t.line(4, "Storage Number") = "many";
         },
         {{3, "Type of Data", 0, "\"26\" is not one of 0 to 25"},
          {4, "Storage Number", 0, "\"many\" is not a number"}}},
        {"a derived column that does not follow",
         [](Table& t) { t.line(3, "BACnet Object") = "datetime-value"; },
         {{3, "BACnet Object", 0,
           "\"datetime-value\" does not follow from the row's other columns, which give \"analog-input\" "
           "(leave the cell empty, or change the columns it follows from)"}}},
        {"a meter's rows that disagree, and a meter's type",
         [](Table& t) {
             t.line(3, "Description") = "Other";
             for (auto& row : t.rows)
                 if (row[t.col("Meter")] == "5") row[t.col("M-Bus Type")] = "1";
         },
         {{3, "Description", 0, "differs from the meter's first row, line 2"},
          {17, "M-Bus Type", 0, "the M-Bus type of a meter is not changed by an import"}}},
        {"a meter whose rows are apart",
         [](Table& t) {
             // Meter 1's last value after meter 2's.
             t.rows.insert(t.rows.begin() + 13, t.rows[7]);
             t.rows.erase(t.rows.begin() + 7);
         },
         {{14, "Meter", 0, "meter 1 comes again: the rows of a meter must follow each other"}}},
        {"the header",
         [](Table& t) {
             t.header[t.col("Tariff")] = "Tarif";
             t.header[t.col("Meter")] = "Unit";
         },
         {{1, "Unit", 0, "the column comes twice"},
          {1, "Tarif", 0, "no such column"},
          {1, "Meter", 0, "the column is missing"}}},
    };
    // Each case edits a fresh copy of the export, so no edit leaks into the next case. Every case
    // must leave the nodes empty and give exactly its faults, in order.
    for (const Case& c : cases) {
        Table t(csv);
        c.edit(t);
        const MeterTableImport r = import_meter_table(t.text(), doc.nodes);
        EXPECT_TRUE(r.nodes.empty()) << c.what;
        std::vector<std::string> got, want;
        for (const TableProblem& p : r.problems)
            got.push_back(problem_text(p, LanguageTable()));
        for (const Fault& f : c.faults)
            want.push_back(problem_text({f.line, f.column, f.message, f.words}, LanguageTable()));
        EXPECT_EQ(got, want) << c.what;
    }
}

} // namespace
} // namespace gw
