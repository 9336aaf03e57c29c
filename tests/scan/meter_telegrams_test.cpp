// Replies modelled on real meters, decoded end to end: every variable's tree line and its type and
// VIFE codes (which must agree with the "Type of Data" and "VIFE" lists of the network window).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/decoder/data_records.hpp"
#include "core/decoder/frame_check.hpp"
#include "core/decoder/result_texts.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "support/temp_dir.hpp"
#include "telegram_builder.hpp"

namespace gw::scan {
namespace {

// One fixture telegram with the decoded text it must give: the meter's line and, in record order,
// one line and one pair of codes per variable, so lines and codes always have the same length.
struct MeterCase {
    // Path under the test fixture directory; only the file's first line is read, as hex.
    const char* fixture;
    std::string slave;
    std::vector<std::string> lines;
    // One pair per entry of lines, in the same order; both vectors are compared whole, so a
    // missing or extra variable fails the case.
    std::vector<std::pair<int, int>> codes; // type_of_data, vife_type
};

// Built once on first use and shared by reference with both table-driven tests below, so a meter
// added here is checked both by the full decode and by every cut of its records.
const std::vector<MeterCase>& meters() {
    static const std::vector<MeterCase> cases = {
        {"scan/heat_meter.hex",
         "Primary Address = 5 - Secondary Address = 12345678 - Manufacturer = GWR(7922) - Version = 1 - Type "
         "= 4",
         {
             "Value = 2850427000 - Type = Energy Wh (U0S0T0)",
             "Value = 6128.35 - Type = Volume m3 (U0S0T0)",
             "Value = 31200 - Type = Power W (U0S0T0)",
             "Value = 0.643 - Type = Volume Flow m3/h (U0S0T0)",
             "Value = 71.2 - Type = Flow Temperature \xC2\xB0"
             "C (U0S0T0)",
             "Value = 45.6 - Type = Return Temperature \xC2\xB0"
             "C (U0S0T0)",
             "Value = 25.6 - Type = Temperature Difference K (U0S0T0)",
             "Value = 26/01/26 14:30 - Type = Time Point Date and Time (Type F) (U0S0T0)",
             "Value = 2723995000 - Type = Energy Wh (U0S1T0)",
             "Value = 5927.12 - Type = Volume m3 (U0S1T0)",
             "Value = 31/12/25 - Type = Time Point Date (Type G) (U0S1T0)",
             "Value = 2640811000 - Type = Energy Wh (U0S2T0)",
             "Value = 5701.45 - Type = Volume m3 (U0S2T0)",
             "Value = 30/11/25 - Type = Time Point Date (Type G) (U0S2T0)",
             "Value = 4660000 - Type = Energy Wh (U0S0T1)",
             "Value = 0 - Type = Error Flag (Binary) (U0S0T0)",
             "Value = 0 - Type = Metrology (Firmware) Version Number (U0S0T0)",
         },
         {{0, 0},
          {2, 0},
          {6, 0},
          {8, 0},
          {12, 0},
          {13, 0},
          {14, 0},
          {20, 0},
          {0, 0},
          {2, 0},
          {20, 0},
          {0, 0},
          {2, 0},
          {20, 0},
          {0, 0},
          {19, 18},
          {19, 9}}},
        {"scan/water_meter.hex",
         "Primary Address = 11 - Secondary Address = 87654321 - Manufacturer = GWR(7922) - Version = 16 - "
         "Type = 7",
         {
             "Value = 1.234 - Type = Volume m3 (U0S0T0)",
             "Value = 0.1 - Type = Volume m3 - Accumulation of abs Value Only if Negative Contributions "
             "(Backward Flow) (U0S0T0)",
             "Value = 0.3 - Type = Volume Flow m3/h (U0S0T0)",
             "Value = 14/02/26 08:05 - Type = Time Point Date and Time (Type F) (U0S0T0)",
             "Value = 10 - Type = Volume m3 (U0S1T0)",
             "Value = 31/12/25 - Type = Time Point Date (Type G) (U0S1T0)",
             "Value = 9.384 - Type = Volume m3 (U0S2T0)",
             "Value = 8.672 - Type = Volume m3 (U0S3T0)",
             "Value = 8.048 - Type = Volume m3 (U0S4T0)",
             "Value = 7 - Type = Volume m3 (U0S5T0)",
             "Value = 5.78 - Type = Volume m3 (U0S6T0)",
             "Value = 4 - Type = Error Flag (Binary) (U0S0T0)",
             "Value = 3500 - Type = Remaining Battery Life Time (Days) (U0S0T0)",
         },
         {{2, 0},
          {2, 96},
          {8, 0},
          {20, 0},
          {2, 0},
          {20, 0},
          {2, 0},
          {2, 0},
          {2, 0},
          {2, 0},
          {2, 0},
          {19, 18},
          {19, 135}}},
        {"scan/electricity_meter.hex",
         "Primary Address = 21 - Secondary Address = 12345 - Manufacturer = GWR(7922) - Version = 2 - Type = "
         "2",
         {
             "Value = 12345600 - Type = Energy Wh (U0S0T0)",
             "Value = 10000000 - Type = Energy Wh (U0S0T1)",
             "Value = 90000000 - Type = Energy Wh (U0S0T2)",
             "Value = 523 - Type = Reactive Energy kVARh (U0S0T0)",
             "Value = 227.8 - Type = Electric Units Volts - At Phase L1 (U0S0T0)",
             "Value = 226.4 - Type = Electric Units Volts - At Phase L2 (U0S0T0)",
             "Value = 228.8 - Type = Electric Units Volts - At Phase L3 (U0S0T0)",
             "Value = 5 - Type = Electric Units A - At Phase L1 (U0S0T0)",
             "Value = 800 - Type = Power W (U0S0T0)",
             "Value = 50 - Type = Frequency Hz (U0S0T0)",
             "Value = 1.5 - Type = Reactive Power kVAR (U0S0T0)",
             "Value = 10000 - Type = Cum. Max. of Active Power W (U0S0T0)",
             "Value = 300 - Type = Energy MWh (U0S0T0)",
         },
         {{0, 0},
          {0, 0},
          {0, 0},
          {19, 137},
          {19, 38},
          {19, 38},
          {19, 38},
          {19, 39},
          {6, 0},
          {19, 145},
          {19, 140},
          {19, 69},
          {19, 51}}},
        {"scan/gas_meter.hex",
         "Primary Address = 32 - Secondary Address = 01 - Manufacturer = GWR(7922) - Version = 51 - Type = 3",
         {
             "Value = 563.412 - Type = Volume m3 (U0S0T0)",
             "Value = 563 - Type = Volume m3 - VIF Contains Uncorrect Unit or Value at Metering Conditions "
             "Instead of Converted Unit (U0S0T0)",
             "Value = 537.788 - Type = Volume m3 - Value at Base Conditions (U0S0T0)",
             "Value = 20 - Type = External Temperature \xC2\xB0"
             "C (U0S0T0)",
             "Value = 1.01 - Type = Pressure bar (U0S0T0)",
             "Value = 14/02/26 08:05 - Type = Time Point Date and Time (Type F) (U0S0T0)",
             "Value = 1 - Type = Fabrication No (U0S0T0)",
         },
         {{2, 0}, {2, 94}, {2, 148}, {15, 0}, {16, 0}, {20, 0}, {23, 0}}},
    };
    return cases;
}

// Reads the fixture and parses the text up to the first newline as hex bytes; with no newline,
// find gives npos and substr takes the whole text, so notes after the first line never reach the
// decoder.
std::vector<std::uint8_t> fixture_telegram(const char* name) {
    const std::string text = test::read_file(test::fixture(name));
    return test::hex(text.substr(0, text.find('\n')));
}

TEST(MeterTelegrams, DecodeToTheExpectedTreeLinesAndCodes) {
    for (const MeterCase& m : meters()) {
        SCOPED_TRACE(m.fixture);
        const auto frame = fixture_telegram(m.fixture);
        // The frame check comes first so a broken fixture fails here and not as a misleading
        // decode difference.
        ASSERT_TRUE(is_valid_telegram(frame));

        ScannedMeterList slaves;
        // Decoding into an empty list with true, as expected_slaves does for a meter's first
        // telegram, must add exactly one meter at index 0 and mark this reply as its last.
        const TelegramResult r = decode_slave_telegram(slaves, frame, true);
        ASSERT_EQ(slaves.size(), 1u);
        EXPECT_EQ(r.slave_index, 0u);
        EXPECT_TRUE(r.last_telegram);
        EXPECT_EQ(meter_line(slaves[0]), m.slave);

        const auto& vars = slaves[0].values;
        std::vector<std::string> lines;
        std::vector<std::pair<int, int>> codes;
        // Text and codes are gathered side by side so one comparison of each whole vector reports
        // every mismatch at once.
        for (const auto& v : vars) {
            lines.push_back(variable_line(v));
            codes.emplace_back(v.type_of_data, v.vife_type);
        }
        EXPECT_EQ(lines, m.lines);
        EXPECT_EQ(codes, m.codes);
    }
}

// Worked example: DIF 02 is a 16-bit integer, and its data bytes E6 08 are read low byte first as
// 0x08E6 = 2278, shown as 227.8, while the DATA line keeps the bytes in received order as $E608.
TEST(MeterTelegrams, DetailLinesOfOneVariable) {
    const auto frame = fixture_telegram("scan/electricity_meter.hex");
    ScannedMeterList slaves;
    decode_slave_telegram(slaves, frame, true);
    // Guards the index: values[4] is the fifth variable, the phase L1 voltage line of the
    // electricity case in meters().
    ASSERT_GE(slaves[0].values.size(), 5u);
    const auto details = variable_details(slaves[0].values[4]); // phase L1 voltage, 02 FD C8 FC 01 E6 08
    // The detail lines come in a fixed order and are compared exactly, including the empty DIFE
    // text and the space after each VIFE byte.
    const std::array<std::string, 12> expected = {
        "Storage Number = 0",
        "Tariff = 0",
        "Unit = 0",
        "Data Field = 16 Bit Integer",
        "Function Field = Istantaneous value",
        "Type = Electric Units Volts - At Phase L1",
        "Value = 227.8",
        "DIF = $02",
        "VIF = $FD",
        "DIFE = ",
        "VIFE = $C8 $FC $01 ",
        "DATA = $E608",
    };
    EXPECT_EQ(details, expected);
}

// Every prefix of a meter's records decodes to a prefix of its variables: a cut record is dropped,
// never half-read. The prefix is copied into its own buffer so a read past its end is caught under ASan.
TEST(MeterTelegrams, CutRecordsKeepTheVariablesBefore) {
    for (const MeterCase& m : meters()) {
        SCOPED_TRACE(m.fixture);
        const auto frame = fixture_telegram(m.fixture);
        ScannedMeterList full;
        decode_slave_telegram(full, frame, true);
        const auto& all = full[0].values;

        // The records run from offset_records up to the frame's last two bytes, the checksum and
        // stop byte of an M-Bus long frame, so each cut holds data records only.
        const std::span<const std::uint8_t> records(frame.data() + offset_records,
                                                    frame.size() - offset_records - 2);
        std::size_t previous = 0;
        // n runs from 0 to the full length inclusive, so both the empty record area and the uncut
        // one are decoded.
        for (std::size_t n = 0; n <= records.size(); ++n) {
            const std::vector<std::uint8_t> cut(records.begin(),
                                                records.begin() + static_cast<std::ptrdiff_t>(n));
            std::vector<DecodedValue> vars;
            // A cut at any byte still decodes without failure; the dropped record simply leaves
            // fewer variables.
            EXPECT_TRUE(decode_data_records(vars, cut, "."));
            // The count stays within the full decode and never falls as n grows, so adding bytes
            // can only complete records, never undo one.
            ASSERT_LE(vars.size(), all.size());
            EXPECT_GE(vars.size(), previous);
            previous = vars.size();
            for (std::size_t i = 0; i < vars.size(); ++i) {
                // Raw data and value text of each kept variable equal those at the same index of
                // the full telegram decode.
                EXPECT_EQ(vars[i].data_hex, all[i].data_hex) << "prefix " << n;
                EXPECT_EQ(vars[i].value_text, all[i].value_text) << "prefix " << n;
            }
        }
        // The last cut is the whole record area, so record decoding alone must find every variable
        // that the telegram decode found.
        EXPECT_EQ(previous, all.size());
    }
}

} // namespace
} // namespace gw::scan
