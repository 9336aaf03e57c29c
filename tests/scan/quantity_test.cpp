// Labels, codes and scales of the VIF tables, combinable VIFEs, and the date/time texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decoder/data_records.hpp"
#include "support/record_printers.hpp"
#include "telegram_builder.hpp"

namespace gw::scan {
namespace {

// Decodes the records from their hex text, passing "." as the third argument, and expects exactly
// one value. On any other count the EXPECT records the failure. An empty result returns a default
// DecodedValue, so the callers' field checks fail on mismatches instead of reading vars[0] out of
// range; with several values only the first is returned.
DecodedValue decode_one(const std::string& records) {
    std::vector<DecodedValue> vars;
    decode_data_records(vars, test::hex(records), ".");
    EXPECT_EQ(vars.size(), 1u) << records;
    return vars.empty() ? DecodedValue{} : vars[0];
}

// One row of a table test: the record bytes as hex text, the expected type text, the expected VIFE
// code (0 where no code applies, as every Reserved row shows) and the expected value text.
struct QuantityCase {
    std::string records;
    std::string desc;
    int vife_code;
    std::string value;
};

// Runs each case through decode_one and compares type text, VIFE code and value text. A type of 0
// skips the type_of_data comparison; CombinableVifesAppendScaleAndCode passes 0 because its rows
// start from the plain VIF 0x93 as well as from table FD. Both SCOPED_TRACE lines put the record
// and the whole printed DecodedValue into any failure message, so a wrong field is seen next to
// all the others.
void check(const std::vector<QuantityCase>& cases, int type) {
    for (const QuantityCase& c : cases) {
        SCOPED_TRACE(c.records);
        const DecodedValue v = decode_one(c.records);
        SCOPED_TRACE(testing::PrintToString(v));
        EXPECT_EQ(v.type_text, c.desc);
        EXPECT_EQ(v.vife_type, c.vife_code);
        EXPECT_EQ(v.value_text, c.value);
        if (type != 0) {
            EXPECT_EQ(v.type_of_data, type);
        }
    }
}

// The raw value is 1 throughout, so the value shows the scale.
TEST(Quantity, BoundariesOfTableFD) {
    const std::string deg = "\xC2\xB0";
    // With a raw value of 1 the scale can be read off directly. Credit gives 0.001 at 00 and 1 at
    // 03, so the four codes cover 10^-3 to 10^0. Volts spans 40 to 4F, 1E-9 to 1000000: sixteen
    // codes for 10^-9 to 10^6. Amperes spans 50 to 5F, 1E-12 to 1000. Codes without a scale, such
    // as the storage intervals and the Reserved rows, give 1. Every row expects type_of_data 19.
    check(
        {
            {"01 FD 00 01", "Credit of (currency units)", 1, "0.001"},
            {"01 FD 03 01", "Credit of (currency units)", 1, "1"},
            {"01 FD 04 01", "Debit of (currency units)", 2, "0.001"},
            {"01 FD 07 01", "Debit of (currency units)", 2, "1"},
            {"01 FD 08 01", "Unique message Identification", 3, "1"},
            {"01 FD 19 01", "Security Key", 126, "1"},
            {"01 FD 1F 01", "Remote Control (Device Specific e.g. Gas Value)", 127, "1"},
            {"01 FD 22 01", "Size of Storage Block", 27, "1"},
            {"01 FD 23 01", "Reserved", 0, "1"},
            {"01 FD 24 01", "Storage Interval Second(s)", 28, "1"},
            {"01 FD 27 01", "Storage Interval Day(s)", 28, "1"},
            {"01 FD 2F 01", "Duration Since Last Readout Day(s)", 31, "1"},
            {"01 FD 30 01", "Start (Date/Time) of Tariff", 32, "1"},
            {"01 FD 31 01", "Duration of Tariff Minute(s)", 33, "1"},
            {"01 FD 33 01", "Duration of Tariff Day(s)", 33, "1"},
            {"01 FD 3F 01", "Period of Nominal Data Transmissions Day(s)", 131, "1"},
            {"01 FD 40 01", "Electric Units Volts", 38, "1E-9"},
            {"01 FD 4F 01", "Electric Units Volts", 38, "1000000"},
            {"01 FD 50 01", "Electric Units A", 39, "1E-12"},
            {"01 FD 5F 01", "Electric Units A", 39, "1000"},
            {"01 FD 6B 01", "Duration Since Last Cumulation Year(s)", 48, "1"},
            {"01 FD 6C 01", "Operating Time Battery Hour(s)", 49, "1"},
            {"01 FD 75 01", "Number Times the Meter Was Stopped", 136, "1"},
            {"01 FD 76 01", "Reserved", 0, "1"},
            {"01 FD 7F 01", "Reserved", 0, "1"},
        },
        19);
}

TEST(Quantity, BoundariesOfTableFB) {
    const std::string deg = "\xC2\xB0";
    // The same boundary walk for table FB. MWh gives 0.1 at 00 and 1 at 01. MCal runs from 0.1 at
    // 0C to 100 at 0F. The Fahrenheit flow temperature starts at 0.001 at 58. Each unit's first
    // and last code is paired with the Reserved code next to it. Reserved rows keep code 0 and
    // value 1, unscaled, and every row again expects type_of_data 19.
    check(
        {
            {"01 FB 00 01", "Energy MWh", 51, "0.1"},
            {"01 FB 01 01", "Energy MWh", 51, "1"},
            {"01 FB 02 01", "Reactive Energy kVARh", 137, "1"},
            {"01 FB 05 01", "Apparent Energy kVAh", 138, "10"},
            {"01 FB 06 01", "Reserved", 0, "1"},
            {"01 FB 0C 01", "Energy MCal", 139, "0.1"},
            {"01 FB 0F 01", "Energy MCal", 139, "100"},
            {"01 FB 10 01", "Volume m3", 53, "100"},
            {"01 FB 11 01", "Volume m3", 53, "1000"},
            {"01 FB 12 01", "Reserved", 0, "1"},
            {"01 FB 17 01", "Reactive Power kVAR", 140, "1"},
            {"01 FB 19 01", "Volume t", 54, "1000"},
            {"01 FB 1B 01", "Relative Humidity %", 141, "1"},
            {"01 FB 1C 01", "Reserved", 0, "1"},
            {"01 FB 20 01", "Volume Feet 3", 142, "1"},
            {"01 FB 26 01", "Volume Flow 1 American Gallon/h", 60, "1"},
            {"01 FB 27 01", "Reserved", 0, "1"},
            {"01 FB 2F 01", "Frequency Hz", 145, "1"},
            {"01 FB 31 01", "Power GJ/h", 62, "1"},
            {"01 FB 37 01", "Apparent Power kVA", 146, "1"},
            {"01 FB 38 01", "Reserved", 0, "1"},
            {"01 FB 57 01", "Reserved", 0, "1"},
            {"01 FB 58 01", "Flow Temperature " + deg + "F", 63, "0.001"},
            {"01 FB 67 01", "External Temperature " + deg + "F", 66, "1"},
            {"01 FB 6F 01", "Reserved", 0, "1"},
            {"01 FB 70 01", "Cold / Warm Temperature Limit " + deg + "F", 67, "0.001"},
            {"01 FB 77 01", "Cold / Warm Temperature Limit " + deg + "C", 68, "1"},
            {"01 FB 78 01", "Cum. Max. of Active Power W", 69, "0.001"},
            {"01 FB 7F 01", "Cum. Max. of Active Power W", 69, "10000"},
        },
        19);
}

// Volume in litres (VIF 0x93, scale 10^-3) with combinable VIFEs.
TEST(Quantity, CombinableVifesAppendScaleAndCode) {
    // r is appended once for each VIFE whose text is Reserved. The two long cases therefore spell
    // out eight and nine of them, and differ only in what the last VIFE does.
    const std::string r = " - Reserved";
    // Worked scales from the VIF's 10^-3. 70 gives 1E-9 = 10^-3 × 10^-6, and 77 gives 0.01 = 10^-3
    // × 10^1. The additive constant also scales: 78 gives 1E-6 and 7B gives 0.001. 7D gives 1 =
    // 10^-3 × 10^3. Where the text shows that factor twice, the value is 1000 = 10^-3 × 10^3 ×
    // 10^3. VIFEs that carry only a text or a code leave 0.001 unchanged. The FD rows start from
    // table FD's own scale: 0.1 for C8 and 1 for the Reserved F6.
    check(
        {
            {"01 93 70 01", "Volume m3 - Moltiplicative Correction Factor: 10^(-6)", 103, "1E-9"},
            {"01 93 77 01", "Volume m3 - Moltiplicative Correction Factor: 10^(1)", 103, "0.01"},
            {"01 93 78 01", "Volume m3 - Additive Correction Constant: 10^(-3) * Unit of VIF", 104, "1E-6"},
            {"01 93 7B 01", "Volume m3 - Additive Correction Constant: 10^(0) * Unit of VIF", 104, "0.001"},
            {"01 93 7D 01", "Volume m3 - Multiplicative Cerrection Factor: 10^(3)", 105, "1"},
            {"01 93 FD 7D 01",
             "Volume m3 - Multiplicative Cerrection Factor: 10^(3) - Multiplicative Cerrection Factor: "
             "10^(3)",
             105, "1000"},
            // the first coded VIFE wins, the others still append
            {"01 93 A0 21 01", "Volume m3 - Per Second - Per Minute", 70, "0.001"},
            {"01 93 BD 3E 01",
             "Volume m3 - Reserved for Alternate non-metric Unit System (according to Annex C) - Value at "
             "Base "
             "Conditions",
             147, "0.001"},
            {"01 93 15 01", "Volume m3 - No Data Available (Undefined Value)", 121, "0.001"},
            {"01 93 1C 01", "Volume m3 - Premature End of Record", 125, "0.001"},
            {"01 93 57 01", "Volume m3 - Duration 03 of Last Lower Limit Exceed", 100, "0.001"},
            {"01 93 64 01", "Volume m3 - Duration 00 of Last", 101, "0.001"},
            {"01 93 08 01", "Volume m3 - Reserved", 0, "0.001"},
            {"01 93 88 22 01", "Volume m3 - Reserved - Per Hour", 72, "0.001"},
            // 0x7C takes the next VIFE as the argument of a second table
            {"01 93 FC 10 01",
             "Volume m3 - Accumulation of abs. Value for Both Positive and Negative Contribution (Absolute "
             "Count)",
             0, "0.001"},
            {"01 93 FC 08 01", "Volume m3", 0, "0.001"},
            {"01 93 FC 85 3B 01",
             "Volume m3 - Between Phase L1 and L2 - Accumulation Only if Positive Contributions (Forward "
             "Flow "
             "Contribution)",
             95, "0.001"},
            {"01 93 88 88 88 88 88 88 88 88 FC 01 01",
             "Volume m3" + r + r + r + r + r + r + r + r + " - At Phase L1", 0, "0.001"},
            // as the tenth VIFE it has no argument left
            {"01 93 88 88 88 88 88 88 88 88 88 7C 01", "Volume m3" + r + r + r + r + r + r + r + r + r, 0,
             "0.001"},
            // the code of table FD wins over a combinable VIFE's
            {"01 FD C8 3B 01",
             "Electric Units Volts - Accumulation Only if Positive Contributions (Forward Flow Contribution)",
             38, "0.1"},
            {"01 FD F6 3B 01",
             "Reserved - Accumulation Only if Positive Contributions (Forward Flow Contribution)", 95, "1"},
        },
        0);
}

// A date or time comes only from the listed sizes: the one-byte record under the time-point VIF 6D
// falls back to Number "5" with an empty type text.
TEST(Quantity, DateAndTimeTexts) {
    // Same shape as QuantityCase, with the expected ValueKind instead of a VIFE code.
    struct DateCase {
        std::string records;
        std::string desc;
        std::string value;
        ValueKind kind;
    };
    const std::vector<DateCase> cases = {
        {"02 6C 3F 3C", "Time Point Date (Type G)", "31/12/25", ValueKind::DateTime},
        {"02 6C E1 F1", "Time Point Date (Type G)", "01/01/127", ValueKind::DateTime},
        {"04 6D 1E 0E 5A 31", "Time Point Date and Time (Type F)", "26/01/26 14:30", ValueKind::DateTime},
        {"03 6D 05 07 09", "Time Point Extended Time Point (Type J)", "09:07:05", ValueKind::DateTime},
        {"06 6D 05 07 69 24 36 00", "Time Point Extended Date and Time Point (Type I)",
         "Wednesday 04/06/25 09:07:05", ValueKind::DateTime},
        {"06 6D 05 07 E9 24 36 00", "Time Point Extended Date and Time Point (Type I)",
         "Sunday 04/06/25 09:07:05", ValueKind::DateTime},
        {"06 6D 05 07 09 24 36 00", "Time Point Extended Date and Time Point (Type I)", "04/06/25 09:07:05",
         ValueKind::DateTime},
        {"01 6D 05", "", "5", ValueKind::Number},
        // types J and I only with the time-point VIF
        {"03 13 05 07 09", "Volume m3", "591.621", ValueKind::Number},
        // date VIFEs make a date of types G and F only
        {"02 93 6A 3F 3C", "Volume m3 - Date(/Time) of Begin of First", "31/12/25", ValueKind::DateTime},
        {"04 93 42 1E 0E 5A 31", "Volume m3 - Date(/Time) of Begin of First Lower Limit Exceed",
         "26/01/26 14:30", ValueKind::DateTime},
        {"03 93 6A 05 07 09", "Volume m3 - Date(/Time) of Begin of First", "591.621", ValueKind::Number},
    };
    // The same loop as check, but it compares the value kind where check compares the VIFE code.
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.records);
        const DecodedValue v = decode_one(c.records);
        SCOPED_TRACE(testing::PrintToString(v));
        EXPECT_EQ(v.type_text, c.desc);
        EXPECT_EQ(v.value_text, c.value);
        EXPECT_EQ(v.value_kind, c.kind);
    }
}

// A unit given as text: the length 03 and three bytes after FC become vif_ascii. The VIFE 3B that
// follows still adds its text and sets the code 95.
TEST(Quantity, PlainTextUnitWithVifes) {
    // 0xFC: the unit text comes first, then the VIFEs
    const DecodedValue v = decode_one("04 FC 03 68 2F 6D 3B 10 27 00 00");
    EXPECT_EQ(v.vif_ascii, "m/h");
    // type_of_data for this record is 21, unlike the 19 of the table rows above.
    EXPECT_EQ(v.type_of_data, 21);
    EXPECT_EQ(
        v.type_text,
        "Vif in following String - Accumulation Only if Positive Contributions (Forward Flow Contribution)");
    EXPECT_EQ(v.vife_type, 95);
    // The four data bytes after the VIFE, least significant first, give 10000.
    EXPECT_EQ(v.value_text, "10000");
    // vife_text lists the VIFE byte as $-hex followed by a space.
    EXPECT_EQ(v.vife_text, "$3B ");

    // Bytes above 0x7F are Latin-1 characters, kept as UTF-8 so the text stays valid.
    const DecodedValue text = decode_one("0D 7C 02 43 B0 02 B5 41");
    EXPECT_EQ(text.vif_ascii, "\xC2\xB0"
                              "C");
    EXPECT_EQ(text.value_text, "\xC2\xB5"
                               "A");
    EXPECT_EQ(text.value_kind, ValueKind::Text);
}

} // namespace
} // namespace gw::scan
