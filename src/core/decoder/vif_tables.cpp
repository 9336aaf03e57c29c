/*
 * Builds three 128-row lookup tables at compile time, one for the primary VIF byte and one each
 * for the extension tables FD and FB, and returns rows by the byte with bit 7 cleared. One fill
 * helper writes a run of rows that share a code, with either one label for the whole run or one
 * label per row, and an exponent taken from the low bits of the row index. Later fills overwrite
 * earlier ones, and the extension tables use this to start every row as Reserved. time_point_label
 * supplies the text for the two primary time point rows, whose own label is empty.
 */
#include "core/decoder/vif_tables.hpp"

#include <array>
#include <initializer_list>

namespace gw::scan {

namespace {

using Table = std::array<VifRow, 128>;

// Shared label for every unassigned row of tables FD and FB; those rows keep code 0 and exponent
// 0, the values the header gives for "none" in these tables.
constexpr std::string_view reserved = "Reserved";

// Rows lo..hi share a code; the label is labels[i - lo] (or the only label) and the exponent is
// (i & mask) + offset, none when mask is 0.
constexpr void fill(Table& t, int lo, int hi, int code, std::initializer_list<std::string_view> labels,
                    int mask = 0, int offset = 0) {
    // Both bounds are inclusive, so fill(t, 0x6E, 0x6E, ...) writes exactly one row; labels must
    // hold either one entry for every row or hi - lo + 1 entries in row order.
    for (int i = lo; i <= hi; ++i) {
        const auto* label = labels.begin() + (labels.size() == 1 ? 0 : i - lo);
        // Only the bits chosen by mask count, so a run that starts on an aligned row gives
        // offset..offset+mask: in the Energy Wh run (mask 7, offset -3), row 0x00 gets -3, row
        // 0x03 gets 0 and row 0x07 gets 4.
        const int exponent = mask == 0 ? 0 : (i & mask) + offset;
        // A later fill of the same index replaces the whole row, so the order of calls in the
        // make_ functions decides what each row holds.
        t[static_cast<std::size_t>(i)] =
            VifRow{*label, static_cast<std::int16_t>(code), static_cast<std::int8_t>(exponent)};
    }
}

constexpr Table make_primary() {
    // Value-initialised rows have an empty label, code 0 and exponent 0; the fills below cover
    // every index from 0x00 to 0x7F, so none of these defaults is left in the primary table.
    Table t{};
    fill(t, 0x00, 0x07, 0, {"Energy Wh"}, 7, -3);
    fill(t, 0x08, 0x0F, 1, {"Energy J"}, 7, 0);
    fill(t, 0x10, 0x17, 2, {"Volume m3"}, 7, -6);
    fill(t, 0x18, 0x1F, 3, {"Mass kg"}, 7, -3);
    // No mask: the unit is in the label chosen for each row and the exponent stays 0, so row 0x22
    // is On Time Hours.
    fill(t, 0x20, 0x23, 4, {"On Time Seconds", "On Time Minutes", "On Time Hours", "On Time Days"});
    fill(t, 0x24, 0x27, 5,
         {"Operating Time Seconds", "Operating Time Minutes", "Operating Time Hours", "Operating Time Days"});
    fill(t, 0x28, 0x2F, 6, {"Power W"}, 7, -3);
    fill(t, 0x30, 0x37, 7, {"Power J/h"}, 7, 0);
    fill(t, 0x38, 0x3F, 8, {"Volume Flow m3/h"}, 7, -6);
    // Mask 7 with offset -7 gives exponents -7..0; row 0x41, for example, scales by 10^-6.
    fill(t, 0x40, 0x47, 9, {"Volume Flow ext. m3/min"}, 7, -7);
    fill(t, 0x48, 0x4F, 10, {"Volume Flow ext. m3/s"}, 7, -9);
    fill(t, 0x50, 0x57, 11, {"Mass Flow kg/h"}, 7, -3);
    // The literal is split after the hex escape because C and F are hex digits, and written
    // together the escape would absorb the letter; mask 3 with offset -3 gives -3..0, so row 0x5A
    // yields -1.
    fill(t, 0x58, 0x5B, 12,
         {"Flow Temperature \xC2\xB0"
          "C"},
         3, -3);
    fill(t, 0x5C, 0x5F, 13,
         {"Return Temperature \xC2\xB0"
          "C"},
         3, -3);
    fill(t, 0x60, 0x63, 14, {"Temperature Difference K"}, 3, -3);
    fill(t, 0x64, 0x67, 15,
         {"External Temperature \xC2\xB0"
          "C"},
         3, -3);
    fill(t, 0x68, 0x6B, 16, {"Pressure bar"}, 3, -3);
    // The empty label is filled in by time_point_label from the record's data field; the
    // type_time_point code marks these two rows for that rule.
    fill(t, 0x6C, 0x6D, type_time_point, {""}); // labelled by data field
    fill(t, 0x6E, 0x6E, 22, {"Units for H.C.A."});
    // Code -1 is the "no type" value the header gives for the primary table.
    fill(t, 0x6F, 0x6F, -1, {""});
    fill(t, 0x70, 0x73, 17,
         {"Averaging Duration Seconds", "Averaging Duration Minutes", "Averaging Duration Hours",
          "Averaging Duration Days"});
    fill(t, 0x74, 0x77, 18,
         {"Actuality Duration Seconds", "Actuality Duration Minutes", "Actuality Duration Hours",
          "Actuality Duration Days"});
    fill(t, 0x78, 0x78, 23, {"Fabrication No"});
    fill(t, 0x79, 0x79, 24, {"Identification"});
    fill(t, 0x7A, 0x7A, 25, {"Bus Address"});
    // Rows 0x7B and 0x7D have no label of their own; type_in_vife marks that the label comes from
    // the first VIFE's row in table FB or FD, respectively.
    fill(t, 0x7B, 0x7B, type_in_vife, {""}); // labelled by table FB
    // type_plain_text_unit marks the VIF whose unit is carried as a string rather than taken from
    // this table.
    fill(t, 0x7C, 0x7C, type_plain_text_unit, {"Vif in following String"});
    fill(t, 0x7D, 0x7D, type_in_vife, {""}); // labelled by table FD
    fill(t, 0x7E, 0x7E, -1, {"Any VIF"});
    fill(t, 0x7F, 0x7F, -1, {"Manufacturer Specific"});
    return t;
}

constexpr Table make_fd() {
    Table t{};
    // Every row starts as Reserved with code 0. This fill must run before the specific fills,
    // which overwrite it; rows left untouched, such as 0x23 and 0x76..0x7F, keep it.
    fill(t, 0x00, 0x7F, 0, {reserved});
    // Mask 3, offset -3: rows 0x00..0x03 scale credit by 10^-3..10^0, and rows 0x04..0x07 give
    // debit the same exponents because only the two low bits count.
    fill(t, 0x00, 0x03, 1, {"Credit of (currency units)"}, 3, -3);
    fill(t, 0x04, 0x07, 2, {"Debit of (currency units)"}, 3, -3);
    fill(t, 0x08, 0x08, 3, {"Unique message Identification"});
    fill(t, 0x09, 0x09, 4, {"Device Type"});
    fill(t, 0x0A, 0x0A, 5, {"Manufacturer"});
    fill(t, 0x0B, 0x0B, 6, {"Parameter Set Identification"});
    fill(t, 0x0C, 0x0C, 7, {"Model Version"});
    fill(t, 0x0D, 0x0D, 8, {"Hardware Version Number"});
    fill(t, 0x0E, 0x0E, 9, {"Metrology (Firmware) Version Number"});
    fill(t, 0x0F, 0x0F, 10, {"Other Software Version Number"});
    fill(t, 0x10, 0x10, 11, {"Customer LOcation"});
    fill(t, 0x11, 0x11, 12, {"Customer"});
    fill(t, 0x12, 0x12, 13, {"Access Code User"});
    fill(t, 0x13, 0x13, 14, {"Access Code Operator"});
    fill(t, 0x14, 0x14, 15, {"Access Code System Operator"});
    fill(t, 0x15, 0x15, 16, {"Access Code Developer"});
    fill(t, 0x16, 0x16, 17, {"Password"});
    fill(t, 0x17, 0x17, 18, {"Error Flag (Binary)"});
    fill(t, 0x18, 0x18, 19, {"Error Mask"});
    fill(t, 0x19, 0x19, 126, {"Security Key"});
    fill(t, 0x1A, 0x1A, 20, {"Digital Output (Binary)"});
    fill(t, 0x1B, 0x1B, 21, {"Digital Input (Binary)"});
    fill(t, 0x1C, 0x1C, 22, {"Baudrate [Baud]"});
    fill(t, 0x1D, 0x1D, 23, {"Responce Delay Time [Bit-Times]"});
    fill(t, 0x1E, 0x1E, 24, {"Retry"});
    fill(t, 0x1F, 0x1F, 127, {"Remote Control (Device Specific e.g. Gas Value)"});
    fill(t, 0x20, 0x20, 25, {"First Storage Number for Cyclic Storage"});
    fill(t, 0x21, 0x21, 26, {"Last Storage Number for Cyclic Storage"});
    fill(t, 0x22, 0x22, 27, {"Size of Storage Block"});
    fill(t, 0x24, 0x27, 28,
         {"Storage Interval Second(s)", "Storage Interval Minute(s)", "Storage Interval Hour(s)",
          "Storage Interval Day(s)"});
    fill(t, 0x28, 0x28, 29, {"Storage Interval Month(s)"});
    fill(t, 0x29, 0x29, 30, {"Storage Interval Year(s)"});
    fill(t, 0x2A, 0x2A, 128, {"Operator Specific Data"});
    fill(t, 0x2B, 0x2B, 129, {"Time Point Second (0 to 59)"});
    fill(t, 0x2C, 0x2F, 31,
         {"Duration Since Last Readout Second(s)", "Duration Since Last Readout Minute(s)",
          "Duration Since Last Readout Hour(s)", "Duration Since Last Readout Day(s)"});
    fill(t, 0x30, 0x30, 32, {"Start (Date/Time) of Tariff"});
    fill(t, 0x31, 0x33, 33,
         {"Duration of Tariff Minute(s)", "Duration of Tariff Hour(s)", "Duration of Tariff Day(s)"});
    fill(t, 0x34, 0x37, 34,
         {"Period of Tariff Second(s)", "Period of Tariff Minute(s)", "Period of Tariff Hour(s)",
          "Period of Tariff Day(s)"});
    fill(t, 0x38, 0x38, 35, {"Period of Tariff Month(s)"});
    fill(t, 0x39, 0x39, 36, {"Period of Tariff Year(s)"});
    fill(t, 0x3A, 0x3A, 37, {"Dimensionless / No VIF"});
    fill(t, 0x3B, 0x3B, 130, {"Data Container for Wireless M-Bus Protocol"});
    fill(t, 0x3C, 0x3F, 131,
         {"Period of Nominal Data Transmissions Second(s)", "Period of Nominal Data Transmissions Minute(s)",
          "Period of Nominal Data Transmissions Hour(s)", "Period of Nominal Data Transmissions Day(s)"});
    // Mask 15 uses the four low bits: row 0x45 gives 5 - 9 = -4, so volts span 10^-9..10^6, and in
    // the next run row 0x50 gives amperes 10^-12.
    fill(t, 0x40, 0x4F, 38, {"Electric Units Volts"}, 15, -9);
    fill(t, 0x50, 0x5F, 39, {"Electric Units A"}, 15, -12);
    fill(t, 0x60, 0x60, 40, {"Reset Counter"});
    fill(t, 0x61, 0x61, 41, {"Cumulation Counter"});
    fill(t, 0x62, 0x62, 42, {"Control Signal"});
    fill(t, 0x63, 0x63, 43, {"Day of Week"});
    fill(t, 0x64, 0x64, 44, {"Week Number"});
    fill(t, 0x65, 0x65, 45, {"Time Point of Day Change"});
    fill(t, 0x66, 0x66, 46, {"State of Parameter Activation"});
    fill(t, 0x67, 0x67, 47, {"Special Supplier Information"});
    fill(t, 0x68, 0x6B, 48,
         {"Duration Since Last Cumulation Hour(s)", "Duration Since Last Cumulation Day(s)",
          "Duration Since Last Cumulation Month(s)", "Duration Since Last Cumulation Year(s)"});
    fill(t, 0x6C, 0x6F, 49,
         {"Operating Time Battery Hour(s)", "Operating Time Battery Day(s)",
          "Operating Time Battery Month(s)", "Operating Time Battery Year(s)"});
    fill(t, 0x70, 0x70, 50, {"Date and Time of Battery Change"});
    fill(t, 0x71, 0x71, 132, {"RF Level Units: dBm"});
    fill(t, 0x72, 0x72, 133, {"Daylight Savings (Beginning, Ending, Deviation) Data Type K"});
    fill(t, 0x73, 0x73, 134, {"Listening Window Management Data Type L"});
    fill(t, 0x74, 0x74, 135, {"Remaining Battery Life Time (Days)"});
    fill(t, 0x75, 0x75, 136, {"Number Times the Meter Was Stopped"});
    return t;
}

constexpr Table make_fb() {
    Table t{};
    // As in table FD, the blanket Reserved fill comes first, and gaps such as 0x06..0x07 and
    // 0x38..0x57 keep it.
    fill(t, 0x00, 0x7F, 0, {reserved});
    // Mask 1 with offset -1 makes a pair: row 0x00 scales by 10^-1 and row 0x01 by 10^0. The
    // Volume m3 pair with offset 2 gives 10^2 and 10^3.
    fill(t, 0x00, 0x01, 51, {"Energy MWh"}, 1, -1);
    fill(t, 0x02, 0x03, 137, {"Reactive Energy kVARh"}, 1, 0);
    fill(t, 0x04, 0x05, 138, {"Apparent Energy kVAh"}, 1, 0);
    fill(t, 0x08, 0x09, 52, {"Energy GJ"}, 1, -1);
    // 0x0C & 3 is 0, so the four rows run from exponent -1 to 2.
    fill(t, 0x0C, 0x0F, 139, {"Energy MCal"}, 3, -1);
    fill(t, 0x10, 0x11, 53, {"Volume m3"}, 1, 2);
    fill(t, 0x14, 0x17, 140, {"Reactive Power kVAR"}, 3, -3);
    fill(t, 0x18, 0x19, 54, {"Volume t"}, 1, 2);
    fill(t, 0x1A, 0x1B, 141, {"Relative Humidity %"}, 1, -1);
    fill(t, 0x20, 0x20, 142, {"Volume Feet 3"});
    fill(t, 0x21, 0x21, 55, {"Volume 0,1 Feet 3"});
    fill(t, 0x22, 0x22, 56, {"Volume 0,1 American Gallon"});
    fill(t, 0x23, 0x23, 57, {"Volume 1 American Gallon"});
    fill(t, 0x24, 0x24, 58, {"Volume Flow 0,001 American Gallon/min"});
    fill(t, 0x25, 0x25, 59, {"Volume Flow 1 American Gallon/min"});
    fill(t, 0x26, 0x26, 60, {"Volume Flow 1 American Gallon/h"});
    fill(t, 0x28, 0x29, 61, {"Power MW"}, 1, -1);
    fill(t, 0x2A, 0x2A, 143, {"Phase U-U (Volt. to Volt.)"});
    fill(t, 0x2B, 0x2B, 144, {"Phase U-I (Volt. to Current)"});
    fill(t, 0x2C, 0x2F, 145, {"Frequency Hz"}, 3, -3);
    fill(t, 0x30, 0x31, 62, {"Power GJ/h"}, 1, -1);
    fill(t, 0x34, 0x37, 146, {"Apparent Power kVA"}, 3, -3);
    fill(t, 0x58, 0x5B, 63,
         {"Flow Temperature \xC2\xB0"
          "F"},
         3, -3);
    fill(t, 0x5C, 0x5F, 64,
         {"Return Temperature \xC2\xB0"
          "F"},
         3, -3);
    fill(t, 0x60, 0x63, 65,
         {"Temperature Difference \xC2\xB0"
          "F"},
         3, -3);
    fill(t, 0x64, 0x67, 66,
         {"External Temperature \xC2\xB0"
          "F"},
         3, -3);
    fill(t, 0x70, 0x73, 67,
         {"Cold / Warm Temperature Limit \xC2\xB0"
          "F"},
         3, -3);
    fill(t, 0x74, 0x77, 68,
         {"Cold / Warm Temperature Limit \xC2\xB0"
          "C"},
         3, -3);
    // Mask 7, offset -3 over eight rows: row 0x78 gives -3, row 0x7A gives -1 and row 0x7F gives
    // 4.
    fill(t, 0x78, 0x7F, 69, {"Cum. Max. of Active Power W"}, 7, -3);
    return t;
}

// The tables are built once at compile time, and the lookups below return references into them
// that stay valid for the whole program.
constexpr Table primary_table = make_primary();
constexpr Table fd_table = make_fd();
constexpr Table fb_table = make_fb();

} // namespace

const VifRow& primary_vif_row(std::uint8_t vif) {
    // Masking with 0x7F drops the extension bit, so 0x93 and 0x13 select the same row and the
    // index always lies within the 128 rows.
    return primary_table[vif & 0x7F];
}
const VifRow& fd_vife_row(std::uint8_t first_vife) {
    return fd_table[first_vife & 0x7F];
}
const VifRow& fb_vife_row(std::uint8_t first_vife) {
    return fb_table[first_vife & 0x7F];
}

// Only data field codes 2, 3, 4 and 6 have a label; any other code yields an empty view, and rows
// 0x6C and 0x6D have no other label to fall back on.
std::string_view time_point_label(int data_field) {
    switch (data_field) {
    case 2:
        return "Time Point Date (Type G)";
    case 3:
        return "Time Point Extended Time Point (Type J)";
    case 4:
        return "Time Point Date and Time (Type F)";
    case 6:
        return "Time Point Extended Date and Time Point (Type I)";
    default:
        return {};
    }
}

} // namespace gw::scan
