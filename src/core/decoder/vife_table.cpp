/*
 * Builds at compile time the 128-row table of combinable VIFEs and returns rows by the byte with
 * bit 7 cleared. Each row appends a suffix to a quantity's label and may also change its code,
 * scale it by a power of ten or mark the value as a date. Every row starts as " - Reserved" with
 * code 0, and later fills overwrite single rows or runs, so the order of calls decides the result.
 * Row 0x7C has no text of its own; the VIFE that follows it is read through second_table_suffix
 * instead of this table.
 */
#include "core/decoder/vife_table.hpp"

#include <array>
#include <initializer_list>

namespace gw::scan {

namespace {

using Table = std::array<VifeRow, 128>;

// Rows lo..hi, one suffix each (or one shared suffix), the same code, exponent (i & mask) + offset
// where mask is not 0.
constexpr void fill(Table& t, int lo, int hi, int code, std::initializer_list<std::string_view> suffixes,
                    int mask = 0, int offset = 0, bool date = false) {
    // Bounds are inclusive; suffixes holds either one entry for every row or hi - lo + 1 entries
    // in row order, and the date flag applies to the whole run.
    for (int i = lo; i <= hi; ++i) {
        const auto* suffix = suffixes.begin() + (suffixes.size() == 1 ? 0 : i - lo);
        // Same rule as the VIF tables: only the bits in mask count, and with mask 0 the exponent
        // is 0.
        const int exponent = mask == 0 ? 0 : (i & mask) + offset;
        t[static_cast<std::size_t>(i)] =
            VifeRow{*suffix, static_cast<std::int16_t>(code), static_cast<std::int8_t>(exponent), date};
    }
}

// A single row with date set and exponent 0; every other fill call leaves date false.
constexpr void date_row(Table& t, int i, int code, std::string_view suffix) {
    fill(t, i, i, code, {suffix}, 0, 0, true);
}

constexpr Table make_table() {
    Table t{};
    // Code 0 is the header's value for "leaves the code as it is". This blanket fill must come
    // first, since the fills below replace it; rows such as 0x08..0x0A and 0x44 keep it.
    fill(t, 0x00, 0x7F, 0, {" - Reserved"});
    fill(t, 0x00, 0x07, 0,
         {" - None", " - Too Many DIFEs", " - Storage Number not Implemented",
          " - Unit Number not Implemented", " - Tariff Number not Implemented", " - Function not Implemented",
          " - Data Class not Implemented", " - Data Size not Implemented"});
    // fill gives a whole run one code, so the codes 108..115 are set per row afterwards: row 0x00
    // gets 108 and row 0x07 gets 115.
    for (int i = 0x00; i <= 0x07; ++i)
        t[static_cast<std::size_t>(i)].code = static_cast<std::int16_t>(108 + i);
    fill(t, 0x0B, 0x0B, 116, {" - Too Many VIFEs"});
    fill(t, 0x0C, 0x0C, 117, {" - Illegal VIF-Group"});
    fill(t, 0x0D, 0x0D, 118, {" - Illegal VIF-Exponent"});
    fill(t, 0x0E, 0x0E, 119, {" - VIF / DIF Mismatch"});
    fill(t, 0x0F, 0x0F, 120, {" - Unimplemented Action"});
    fill(t, 0x15, 0x15, 121, {" - No Data Available (Undefined Value)"});
    fill(t, 0x16, 0x16, 122, {" - Data Overflow"});
    fill(t, 0x17, 0x17, 123, {" - Data Underflow"});
    fill(t, 0x18, 0x18, 124, {" - Data Error"});
    fill(t, 0x1C, 0x1C, 125, {" - Premature End of Record"});

    constexpr std::string_view per[] = {
        " - Per Second", " - Per Minute", " - Per Hour", " - Per Day",
        " - Per Week",   " - Per Month",  " - Per Year", " - Per Revolution / Measurement"};
    // Row 0x20 + i gets code 70 + i; for example, 0x23 is " - Per Day" with code 73.
    for (int i = 0; i < 8; ++i)
        fill(t, 0x20 + i, 0x20 + i, 70 + i, {per[i]});
    // These two rows share code 78, and rows 0x2A..0x2B share code 79; within each pair only the
    // suffix tells the rows apart.
    fill(t, 0x28, 0x29, 78,
         {" - Increment per Input Pulse on Input Channel 0",
          " - Increment per Input Pulse on Input Channel 1"});
    fill(t, 0x2A, 0x2B, 79,
         {" - Increment per Output Pulse on Output Channel 0",
          " - Increment per Output Pulse on Output Channel 1"});
    constexpr std::string_view per_unit[] = {" - Per Liter",
                                             " - Per m3",
                                             " - Per kg",
                                             " - Per K (Kelvin)",
                                             " - Per kWh",
                                             " - Per GJ",
                                             " - Per kW",
                                             " - Per (K*l)(Kelvin * Litre)",
                                             " - Per V (Volt)",
                                             " - Per (A) (Ampere)",
                                             " - Multiplied by s",
                                             " - Multiplied by s / V",
                                             " - Multiplied by s / A"};
    // The 13 entries cover rows 0x2C..0x38 with codes 80..92; for example, 0x38 is " - Multiplied
    // by s / A" with code 92.
    for (int i = 0; i < 13; ++i)
        fill(t, 0x2C + i, 0x2C + i, 80 + i, {per_unit[i]});
    fill(t, 0x39, 0x39, 93, {" - Start Date (/Time) of"});
    fill(t, 0x3A, 0x3A, 94,
         {" - VIF Contains Uncorrect Unit or Value at Metering Conditions Instead of Converted Unit"});
    fill(t, 0x3B, 0x3B, 95, {" - Accumulation Only if Positive Contributions (Forward Flow Contribution)"});
    fill(t, 0x3C, 0x3C, 96, {" - Accumulation of abs Value Only if Negative Contributions (Backward Flow)"});
    fill(t, 0x3D, 0x3D, 147, {" - Reserved for Alternate non-metric Unit System (according to Annex C)"});
    fill(t, 0x3E, 0x3E, 148, {" - Value at Base Conditions"});

    // Lower and upper variants sit 8 rows apart (0x40 and 0x48, 0x41 and 0x49) and share a code,
    // so the code alone does not distinguish them.
    fill(t, 0x40, 0x40, 97, {" - Lower Limit Value"});
    fill(t, 0x48, 0x48, 97, {" - Upper Limit Value"});
    fill(t, 0x41, 0x41, 98, {" - # of Exceeds of Lower Limit"});
    fill(t, 0x49, 0x49, 98, {" - # of Exceeds of Upper Limit"});
    // Rows 0x44, 0x45, 0x4C and 0x4D are never filled and stay Reserved between these date rows.
    date_row(t, 0x42, 99, " - Date(/Time) of Begin of First Lower Limit Exceed");
    date_row(t, 0x43, 99, " - Date(/Time) of End of First Lower Limit Exceed");
    date_row(t, 0x46, 99, " - Date(/Time) of Begin of Last Lower Limit Exceed");
    date_row(t, 0x47, 99, " - Date(/Time) of End of Last Lower Limit Exceed");
    date_row(t, 0x4A, 99, " - Date(/Time) of Begin of First Upper Limit Exceed");
    date_row(t, 0x4B, 99, " - Date(/Time) of End of First Upper Limit Exceed");
    date_row(t, 0x4E, 99, " - Date(/Time) of Begin of Last Upper Limit Exceed");
    date_row(t, 0x4F, 99, " - Date(/Time) of End of Last Upper Limit Exceed");

    // Sixteen rows share code 100 and have no mask, so each keeps exponent 0; the kind of duration
    // is given only by the suffix.
    fill(t, 0x50, 0x5F, 100,
         {" - Duration 00 of First Lower Limit Exceed", " - Duration 01 of First Lower Limit Exceed",
          " - Duration 02 of First Lower Limit Exceed", " - Duration 03 of First Lower Limit Exceed",
          " - Duration 00 of Last Lower Limit Exceed", " - Duration 01 of Last Lower Limit Exceed",
          " - Duration 02 of Last Lower Limit Exceed", " - Duration 03 of Last Lower Limit Exceed",
          " - Duration 00 of First Upper Limit Exceed", " - Duration 01 of First Upper Limit Exceed",
          " - Duration 02 of First Upper Limit Exceed", " - Duration 03 of First Upper Limit Exceed",
          " - Duration 00 of Last Upper Limit Exceed", " - Duration 01 of Last Upper Limit Exceed",
          " - Duration 02 of Last Upper Limit Exceed", " - Duration 03 of Last Upper Limit Exceed"});
    fill(t, 0x60, 0x67, 101,
         {" - Duration 00 of First", " - Duration 01 of First", " - Duration 02 of First",
          " - Duration 03 of First", " - Duration 00 of Last", " - Duration 01 of Last",
          " - Duration 02 of Last", " - Duration 03 of Last"});
    fill(t, 0x68, 0x68, 149, {" - Value During Lower Limit Exceed"});
    fill(t, 0x6C, 0x6C, 149, {" - Value During Upper Limit Exceed"});
    fill(t, 0x69, 0x69, 150, {" - Leakage Values"});
    fill(t, 0x6D, 0x6D, 151, {" - Overflow Values"});
    date_row(t, 0x6A, 102, " - Date(/Time) of Begin of First");
    date_row(t, 0x6B, 102, " - Date(/Time) of End of First");
    date_row(t, 0x6E, 102, " - Date(/Time) of Begin of Last");
    date_row(t, 0x6F, 102, " - Date(/Time) of End of Last");

    // Mask 7, offset -6: row 0x70 scales by 10^-6, row 0x76 by 10^0 and row 0x77 by 10^1, matching
    // the suffix text.
    fill(t, 0x70, 0x77, 103,
         {" - Moltiplicative Correction Factor: 10^(-6)", " - Moltiplicative Correction Factor: 10^(-5)",
          " - Moltiplicative Correction Factor: 10^(-4)", " - Moltiplicative Correction Factor: 10^(-3)",
          " - Moltiplicative Correction Factor: 10^(-2)", " - Moltiplicative Correction Factor: 10^(-1)",
          " - Moltiplicative Correction Factor: 10^(0)", " - Moltiplicative Correction Factor: 10^(1)"},
         7, -6);
    // Mask 3, offset -3: row 0x78 gives -3 and row 0x7B gives 0.
    fill(t, 0x78, 0x7B, 104,
         {" - Additive Correction Constant: 10^(-3) * Unit of VIF",
          " - Additive Correction Constant: 10^(-2) * Unit of VIF",
          " - Additive Correction Constant: 10^(-1) * Unit of VIF",
          " - Additive Correction Constant: 10^(0) * Unit of VIF"},
         3, -3);
    // An empty suffix with code 0 leaves label and code unchanged; vife_second_table names this
    // byte, and the VIFE after it goes to second_table_suffix.
    fill(t, 0x7C, 0x7C, 0, {""}); // selects the second table
    // Set directly, so exponent 3 is stored without going through a mask.
    t[0x7D] = VifeRow{" - Multiplicative Cerrection Factor: 10^(3)", 105, 3, false};
    fill(t, 0x7E, 0x7E, 106, {" - Future Value"});
    fill(t, 0x7F, 0x7F, 107, {" - Next VIFEs and Data of This Block Are Manufacturer Specific"});
    return t;
}

constexpr Table table = make_table();

} // namespace

// The index is vife & 0x7F, so it always falls within the table and a set extension bit selects
// the same row as a clear one.
const VifeRow& combinable_vife_row(std::uint8_t vife) {
    return table[vife & 0x7F];
}

// The extension bit is cleared before matching, so 0x85 gives " - Between Phase L1 and L2"; any
// argument other than 0x01..0x07 and 0x10 yields an empty view.
std::string_view second_table_suffix(std::uint8_t argument) {
    switch (argument & 0x7F) {
    case 0x01:
        return " - At Phase L1";
    case 0x02:
        return " - At Phase L2";
    case 0x03:
        return " - At Phase L3";
    case 0x04:
        return " - At Neutral (N)";
    case 0x05:
        return " - Between Phase L1 and L2";
    case 0x06:
        return " - Between Phase L2 and L3";
    case 0x07:
        return " - Between Phase L3 and L1";
    case 0x10:
        return " - Accumulation of abs. Value for Both Positive and Negative Contribution (Absolute Count)";
    default:
        return {};
    }
}

} // namespace gw::scan
