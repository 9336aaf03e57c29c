/*
 * Checks that records written by append_csv_record read back through read_csv with the same
 * fields, the separator detected, and each record's starting line. Other cases cover separator
 * choice, blank lines, line ends, and how errors report their line.
 */
#include "core/common/csv_table.hpp"

#include <gtest/gtest.h>

namespace {

using gw::append_csv_record;
using gw::read_csv;

// Drops the line numbers so that only the field values are compared.
std::vector<std::vector<std::string>> fields_of(const gw::CsvRead& r) {
    std::vector<std::vector<std::string>> out;
    for (const auto& rec : r.records)
        out.push_back(rec.fields);
    return out;
}

TEST(CsvTable, WhatIsWrittenReadsBackWithTheLinesRecordsStartOn) {
    const std::vector<std::vector<std::string>> rows = {
        {"Meter", "Description", "Unit"},
        {"1", "a;b,c", "say \"hi\""},
        {"2", "two\r\nlines", ""},
        {"3", " blank ends ", "Wärme €"},
        {"", "", ""},
    };
    for (char sep : {';', ','}) {
        // Each text starts with the UTF-8 byte order mark, which the reader must not take as part
        // of the first field.
        std::string text(gw::Utf8ByteOrderMark);
        for (const auto& r : rows)
            append_csv_record(text, r, sep);
        const gw::CsvRead read = read_csv(text);
        ASSERT_EQ(read.error, "") << sep;
        EXPECT_EQ(read.separator, sep);
        EXPECT_EQ(fields_of(read), rows);
        std::vector<std::size_t> lines;
        for (const auto& rec : read.records)
            lines.push_back(rec.line);
        EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 3, 5, 6})) << sep;
    }
    std::string quoted;
    append_csv_record(quoted, std::vector<std::string>{"x;y", "q\"", "plain", "a,b"}, ';');
    append_csv_record(quoted, std::vector<std::string>{""}, ';'); // not a blank line
    // Fields containing either separator or a quote are quoted, and inner quotes are doubled.
    // "a,b" is quoted even with ';' as separator. Each record ends in CRLF.
    EXPECT_EQ(quoted, "\"x;y\";\"q\"\"\";plain;\"a,b\"\r\n\"\"\r\n");
}

// In these cases the separator is taken from the header line: ';' for "a;b", ',' for "a,b", ','
// when "a,b;c,d" has both, and ';' for a header with one column. Blank lines are skipped, and a
// trailing separator yields an empty last field.
TEST(CsvTable, SeparatorIsTheHeadersAndLinesMayEndEitherWay) {
    struct Case {
        const char* text;
        char separator;
        std::vector<std::vector<std::string>> fields;
    };
    const Case cases[] = {
        {"a;b\n1;2,5\n", ';', {{"a", "b"}, {"1", "2,5"}}},
        {"a,b\r\n1,\"2;5\"\r\n", ',', {{"a", "b"}, {"1", "2;5"}}},
        {"\"a;x\",b,c\n", ',', {{"a;x", "b", "c"}}},
        {"single\n\n\nv\n", ';', {{"single"}, {"v"}}},
        {"\r\n\na,b;c,d\n", ',', {{"a", "b;c", "d"}}},
        {"a;b\n1;", ';', {{"a", "b"}, {"1", ""}}},
    };
    for (const Case& c : cases) {
        const gw::CsvRead r = read_csv(c.text);
        EXPECT_EQ(r.error, "") << c.text;
        EXPECT_EQ(r.separator, c.separator) << c.text;
        EXPECT_EQ(fields_of(r), c.fields) << c.text;
    }
}

TEST(CsvTable, FaultsNameTheirLine) {
    struct Case {
        std::string text;
        std::size_t line;
        std::string error;
    };
    const Case cases[] = {
        {"a;b\n1;\"open\nstill\n", 2, "a quoted field is not closed"},
        {"a;b\n1;2\n\"x\"y;3\n", 3, "text follows the closing quote of a field"},
        {"a;b\n1;2\n3;W\xE4rme\n", 3, "the text is not UTF-8 (save the table as CSV in UTF-8)"},
    };
    for (const Case& c : cases) {
        const gw::CsvRead r = read_csv(c.text);
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_EQ(r.error_line, c.line) << c.text;
        EXPECT_TRUE(r.records.empty());
    }
}

} // namespace
