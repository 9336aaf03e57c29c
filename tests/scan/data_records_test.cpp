// The record loop: what one record decodes to, and where the record list ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decoder/data_records.hpp"
#include "core/decoder/result_texts.hpp"
#include "telegram_builder.hpp"

namespace gw::scan {
namespace {

// Checks the data-record loop on raw record bytes. One table covers every field decoded from a
// single record; another covers where the list stops and whether it counts as complete; a last
// test covers the longest extension chain. decode turns the hex text into bytes, runs
// decode_data_records and returns the values kept. It optionally reports the loop's completeness
// flag. repeat builds long runs of a byte for the chain-length and length-limit cases.
std::vector<DecodedValue> decode(const std::string& records, bool* complete = nullptr) {
    std::vector<DecodedValue> vars;
    const bool c = decode_data_records(vars, test::hex(records), ".");
    if (complete) *complete = c;
    return vars;
}

// Each byte is followed by a space, the trailing one included, so the result joins directly with
// more hex text.
std::string repeat(const std::string& hex_byte, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += hex_byte + " ";
    return out;
}

struct RecordCase {
    const char* records;
    const char* data_field;
    const char* desc;
    const char* value;
    int type;
    int vife_code;
    const char* dif;
    const char* dife;
    const char* vife;
    const char* data_hex;
    const char* line_suffix; // "(U..S..T..)"
    int data_length;
    bool bcd;
    // Most cases leave these two defaults in place: no plain-text unit, and the function text
    // decode is expected to give by default.
    const char* vif_ascii = "";
    const char* function = "Istantaneous value";
};

// One record each; every field the record loop and decode_quantity fill.
const RecordCase record_cases[] = {
    {"02 13 39 30", "16 Bit Integer", "Volume m3", "12.345", 2, 0, "$02", "", "", "3930", "(U0S0T0)", 2,
     false},
    {"0C 78 78 56 34 F2", "8 Digit BCD", "Fabrication No", "-2345678", 23, 0, "$0C", "", "", "785634F2",
     "(U0S0T0)", 4, true},
    {"84 81 02 13 01 00 00 00", "32 Bit Integer", "Volume m3", "0.001", 2, 0, "$84", "$81 $02 ", "",
     "01000000", "(U0S66T0)", 4, false},
    // DIF bit 6, then per DIFE 4 storage bits, 2 tariff bits, 1 subunit bit
    {"C4 F5 4A 13 01 00 00 00", "32 Bit Integer", "Volume m3", "0.001", 2, 0, "$C4", "$F5 $4A ", "",
     "01000000", "(U3S331T3)", 4, false},
    {"32 13 01 00", "16 Bit Integer", "Volume m3", "0.001", 2, 0, "$32", "", "", "0100", "(U0S0T0)", 2, false,
     "", "Value during error state"},
    {"12 13 01 00", "16 Bit Integer", "Volume m3", "0.001", 2, 0, "$12", "", "", "0100", "(U0S0T0)", 2, false,
     "", "Maximum value"},
    {"02 FD 1A 01 00", "16 Bit Integer", "Digital Output (Binary)", "1", 19, 20, "$02", "", "$1A ", "0100",
     "(U0S0T0)", 2, false},
    {"04 96 3B 10 27 00 00", "32 Bit Integer",
     "Volume m3 - Accumulation Only if Positive Contributions (Forward Flow Contribution)", "10000", 2, 95,
     "$04", "", "$3B ", "10270000", "(U0S0T0)", 4, false},
    {"04 FB 78 01 00 00 00", "32 Bit Integer", "Cum. Max. of Active Power W", "0.001", 19, 69, "$04", "",
     "$78 ", "01000000", "(U0S0T0)", 4, false},
    // plain-text unit, characters sent last first
    {"02 7C 04 68 2F 33 6D 2C 01", "16 Bit Integer", "Vif in following String", "300", 21, 0, "$02", "", "",
     "2C01", "(U0S0T0)", 2, false, "m3/h"},
    {"0D 7C 01 56 03 41 42 43", "Variable Length - ASCII String with 3characters", "Vif in following String",
     "ABC", 21, 0, "$0D", "", "", "414243", "(U0S0T0)", 3, false, "V"},
    {"0D FD 0C 03 33 2E 31", "Variable Length - ASCII String with 3characters", "Model Version", "0", 19, 7,
     "$0D", "", "$0C ", "332E31", "(U0S0T0)", 3, false},
    {"0D 13 C3 45 23 01", "Variable Length - Positive BCD Number with 6 digits", "Volume m3", "12.345", 2, 0,
     "$0D", "", "", "452301", "(U0S0T0)", 3, false},
    {"0D 13 D2 45 23", "Variable Length - Negative BCD Number with 4 digits", "Volume m3", "-2.345", 2, 0,
     "$0D", "", "", "4523", "(U0S0T0)", 2, false},
    {"0D 13 CA 01 00 00 00 00 00 00 00 00 00", "Variable Length - Positive BCD Number with 20 digits",
     "Volume m3", "0", 2, 0, "$0D", "", "", "01000000000000000000", "(U0S0T0)", 10, false},
    {"0D 13 E2 45 23", "Variable Length - Binary Number with 2 Bytes", "Volume m3", "0", 2, 0, "$0D", "", "",
     "4523", "(U0S0T0)", 2, false},
    {"0D 13 F4 00 00 48 44", "Variable Length - Floating Point Number with 4 Bytes", "Volume m3", "0", 2, 0,
     "$0D", "", "", "00004844", "(U0S0T0)", 4, false},
    {"00 13", "", "Volume m3", "0", 2, 0, "$00", "", "", "", "(U0S0T0)", 0, false},
    {"07 03 FF FF FF FF FF FF FF 7F", "64 Bit Integer", "Energy Wh", "9.22337203685478E18", 0, 0, "$07", "",
     "", "FFFFFFFFFFFFFF7F", "(U0S0T0)", 8, false},
    {"06 13 FE FF FF FF FF FF", "48 Bit Integer", "Volume m3", "-0.002", 2, 0, "$06", "", "", "FEFFFFFFFFFF",
     "(U0S0T0)", 6, false},
    {"0E 13 56 34 12 90 78 56", "12 Digit BCD", "Volume m3", "567890123.456", 2, 0, "$0E", "", "",
     "563412907856", "(U0S0T0)", 6, true},
    {"01 FF 12 05", "8 Bit Integer", "Manufacturer Specific", "5", -1, 0, "$01", "", "$12 ", "05", "(U0S0T0)",
     1, false},
    {"01 EF 3B 05", "8 Bit Integer",
     " - Accumulation Only if Positive Contributions (Forward Flow Contribution)", "5", -1, 95, "$01", "",
     "$3B ", "05", "(U0S0T0)", 1, false},
    {"01 7D 05", "8 Bit Integer", "", "5", 19, 0, "$01", "", "", "05", "(U0S0T0)", 1, false},
};

// Each case must decode to exactly one value. ASSERT_EQ on the count ends the whole test at the
// first case that fails it.
TEST(DataRecords, OneRecordFillsEveryField) {
    for (const RecordCase& c : record_cases) {
        // Labels any failure with the case's record bytes.
        SCOPED_TRACE(c.records);
        const auto vars = decode(c.records);
        ASSERT_EQ(vars.size(), 1u);
        const DecodedValue& v = vars[0];
        EXPECT_EQ(v.data_field_text, c.data_field);
        EXPECT_EQ(v.type_text, c.desc);
        EXPECT_EQ(v.value_text, c.value);
        EXPECT_EQ(v.type_of_data, c.type);
        EXPECT_EQ(v.vife_type, c.vife_code);
        EXPECT_EQ(v.dif_text, c.dif);
        EXPECT_EQ(v.dife_text, c.dife);
        EXPECT_EQ(v.vife_text, c.vife);
        EXPECT_EQ(v.data_hex, c.data_hex);
        // The description joins the type text and the unit/storage/tariff suffix with one space.
        EXPECT_EQ(variable_description(v), std::string(c.desc) + " " + c.line_suffix);
        EXPECT_EQ(v.data_length, c.data_length);
        EXPECT_EQ(v.is_bcd, c.bcd);
        EXPECT_EQ(v.vif_ascii, c.vif_ascii);
        EXPECT_EQ(v.function_field_text, c.function);
        // dife_text holds four characters ("$81 ") per DIFE, so the VIF is the byte after the DIF
        // and its DIFEs. For "84 81 02 13", dife_text "$81 $02 " is 8 long, giving index 3, the
        // byte 13.
        EXPECT_EQ(v.vif, test::hex(c.records)[1 + v.dife_text.size() / 4]);
    }
}

struct ListCase {
    const char* what;
    std::string records;
    // How many values decode must keep.
    std::size_t vars;
    // The flag decode_data_records is expected to return. Most cases expect it to stay true.
    bool complete = true;
    const char* last_value = nullptr; // the value of the last record kept, where it matters
};

// Where the record list ends; the records before the end are always kept.
const std::vector<ListCase>& list_cases() {
    // One record whose value decodes to 12.345, as in record_cases. It comes first in most cases,
    // so kept records can be told apart.
    static const std::string first = "02 13 39 30 ";
    // Built on the first call and reused after that. The cases need std::string concatenation and
    // repeat.
    static const std::vector<ListCase> cases = {
        {"no records", "", 0},
        {"idle filler between records", first + "2F 2F 02 13 01 00", 2, true, "0.001"},
        // DIF 0x8F..0xFF with data field 15: DIFEs, VIF and VIFEs are read, nothing is stored
        {"record without data first", "8F 00 13 02 13 39 30", 1, true, "12.345"},
        {"record without data between records", first + "8F 00 13 02 13 01 00", 2, true, "0.001"},
        {"record without data, DIFE and VIFE chains", first + "FF FF 00 93 88 08 02 13 01 00", 2, true,
         "0.001"},
        {"record without data, plain-text unit", first + "8F 00 7C 02 41 42 02 13 01 00", 2, true, "0.001"},
        {"record without data, plain-text unit and VIFE", first + "CF 00 FC 02 41 42 00 02 13 01 00", 2, true,
         "0.001"},
        {"record without data, any VIF is skipped too", first + "8F 00 7E 02 13 01 00", 2, true, "0.001"},
        {"record without data, any VIF with extension", first + "9F 00 FE 00 02 13 01 00", 2, true, "0.001"},
        {"record without data, ten DIFEs", first + "8F " + repeat("80", 9) + "00 13 02 13 01 00", 2, true,
         "0.001"},
        {"record without data, eleven DIFEs", first + "8F " + repeat("80", 10) + "00 13 02 13 01 00", 1},
        {"record without data, eleven VIFEs", first + "8F 00 93 " + repeat("88", 10) + "08 02 13 01 00", 1},
        {"record without data, unit of 193 characters",
         first + "8F 00 7C C1 " + repeat("41", 193) + "02 13 01 00", 1},
        {"record without data, DIFE missing", first + "8F", 1},
        {"record without data, VIF missing", first + "8F 00", 1},
        {"record without data, VIFE missing", first + "8F 00 93", 1},
        {"record without data, unit cut short", first + "8F 00 7C 05 41", 1},
        {"manufacturer-specific data", first + "0F 02 13 01 00", 1},
        {"more data follows, the rest is ignored", first + "1F 02 13 01 00", 1, false},
        {"special function 0x3F", first + "3F 02 13 01 00", 1},
        {"special function 0x7F", first + "7F 02 13 01 00", 1},
        {"selection for readout", first + "08 13 02 13 01 00", 1},
        {"any VIF", first + "02 7E 01 00 02 13 01 00", 1},
        {"any VIF with extension", first + "02 FE 00 01 00 02 13 01 00", 1},
        {"data cut short", first + "04 13 01 02", 1},
        {"variable-length data cut short", first + "0D 13 05 41 42", 1},
        {"LVAR missing", first + "0D 13", 1},
        {"DIFE missing", first + "84", 1},
        {"DIFE chain cut short", first + "84 81", 1},
        {"VIF missing", first + "02", 1},
        {"VIFE missing", first + "02 93", 1},
        {"plain-text unit cut short", first + "02 7C 05 41 42 01 00", 1},
        {"ten DIFEs", first + "84 " + repeat("80", 9) + "00 13 01 00 00 00", 2},
        {"eleven DIFEs", first + "84 " + repeat("80", 10) + "00 13 01 00 00 00 02 13 01 00", 1},
        {"ten VIFEs", first + "01 93 " + repeat("88", 9) + "08 05", 2},
        {"eleven VIFEs", first + "01 93 " + repeat("88", 10) + "08 05 02 13 01 00", 1},
        {"plain-text unit of 192 characters", first + "01 7C C0 " + repeat("41", 192) + "05", 2},
        {"plain-text unit of 193 characters", first + "01 7C C1 " + repeat("41", 193) + "05 02 13 01 00", 1},
        {"LVAR 0xFA", first + "0D 13 FA " + repeat("00", 10), 2},
        {"LVAR 0xFB", first + "0D 13 FB 00 02 13 01 00", 1},
        {"LVAR 0xFF", first + "0D 13 FF 00 02 13 01 00", 1},
        {"LVAR 0xBF", first + "0D 13 BF " + repeat("41", 0xBF), 2},
    };
    return cases;
}

TEST(DataRecords, WhereTheListEnds) {
    for (const ListCase& c : list_cases()) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so the check only passes if decode
        // actually writes the flag.
        bool complete = !c.complete;
        const auto vars = decode(c.records, &complete);
        EXPECT_EQ(vars.size(), c.vars);
        EXPECT_EQ(complete, c.complete);
        // Every case with values starts with a record worth 12.345.
        if (!vars.empty()) {
            EXPECT_EQ(vars[0].value_text, "12.345");
        }
        if (c.last_value) {
            // Checked before back(), which must not be called on an empty vector.
            ASSERT_FALSE(vars.empty());
            // The last value kept must come from the record after the filler or data-less record,
            // which starts with DIF 02.
            EXPECT_EQ(vars.back().dif_text, "$02");
            EXPECT_EQ(vars.back().value_text, c.last_value);
        }
    }
}

TEST(DataRecords, LongestRecordKeepsEveryExtension) {
    // Ten DIFEs each with all bits set: 41 storage bits, 20 tariff bits, 10 subunit bits.
    const auto vars = decode("C4 " + repeat("FF", 9) + "7F 13 01 00 00 00");
    ASSERT_EQ(vars.size(), 1u);
    // The storage number fills bits 0 to 40.
    EXPECT_EQ(vars[0].storage_number, (std::int64_t{1} << 41) - 1);
    EXPECT_EQ(vars[0].tariff, 0xFFFFF);
    EXPECT_EQ(vars[0].subunit, 0x3FF);
    // Ten DIFEs at four characters each.
    EXPECT_EQ(vars[0].dife_text.size(), 40u);
}

} // namespace
} // namespace gw::scan
