/*
 * Maps the low nibble of a DIF, and the LVAR byte of variable-length data, to the data size and
 * descriptive text kept with each decoded record. It also names the two function-field bits. The
 * fixed-field table is indexed by the nibble itself, so its sixteen rows must stay in code order.
 * Codes without a fixed size hold 0 bytes and an empty text.
 */
#include "scan/data_types.hpp"

#include <array>

namespace gw::scan {

namespace {

struct FixedField {
    std::string_view text;
    int bytes;
};

// Row n is data-field code n; reordering rows would change sizes. Code 5, the 32-bit real, takes 4
// bytes like code 4.
constexpr std::array<FixedField, 16> fixed_fields = {{
    {"", 0},
    {"8 Bit Integer", 1},
    {"16 Bit Integer", 2},
    {"24 Bit Integer", 3},
    {"32 Bit Integer", 4},
    {"32 Bit Real", 4},
    {"48 Bit Integer", 6},
    {"64 Bit Integer", 8},
    {"", 0}, // selection for readout
    {"2 Digit BCD", 1},
    {"4 Digit BCD", 2},
    {"6 Digit BCD", 3},
    {"8 Digit BCD", 4},
    {"", 0}, // variable length
    {"12 Digit BCD", 6},
    {"", 0}, // special functions
}};

} // namespace

// Masking to the low nibble keeps any int, negative ones included, inside the sixteen rows.
int data_field_bytes(int data_field) {
    return fixed_fields[static_cast<std::size_t>(data_field & 0x0F)].bytes;
}

std::string_view data_field_text(int data_field) {
    return fixed_fields[static_cast<std::size_t>(data_field & 0x0F)].text;
}

// Does no masking, so it is meant for codes 0 to 15; 13, the variable-length code, is not counted
// as BCD here.
bool is_bcd_field(int data_field) {
    return (data_field >= 9 && data_field <= 12) || data_field == 14;
}

Lvar lvar_layout(std::uint8_t lvar) {
    // Ranges: 0x00-0xBF text of that many characters; 0xC0-0xCF positive BCD; 0xD0-0xDF negative
    // BCD; 0xE0-0xEF binary; 0xF0-0xFA real, each with the byte count taken from the low part
    // (0xC4 gives 4 bytes); 0xFB-0xFF reserved with 0 bytes.
    if (lvar <= 0xBF) return {LvarKind::Text, lvar};
    if (lvar <= 0xCF) return {LvarKind::PositiveBcd, lvar - 0xC0};
    if (lvar <= 0xDF) return {LvarKind::NegativeBcd, lvar - 0xD0};
    if (lvar <= 0xEF) return {LvarKind::Binary, lvar - 0xE0};
    if (lvar <= 0xFA) return {LvarKind::Real, lvar - 0xF0};
    return {LvarKind::Reserved, 0};
}

std::string lvar_text(std::uint8_t lvar) {
    const Lvar l = lvar_layout(lvar);
    const std::string n = std::to_string(l.bytes);
    switch (l.kind) {
    case LvarKind::Text:
        return "Variable Length - ASCII String with " + n + "characters";
    case LvarKind::PositiveBcd:
        // Two BCD digits per byte, so LVAR 0xC3 gives "6 digits".
        return "Variable Length - Positive BCD Number with " + std::to_string(2 * l.bytes) + " digits";
    case LvarKind::NegativeBcd:
        return "Variable Length - Negative BCD Number with " + std::to_string(2 * l.bytes) + " digits";
    case LvarKind::Binary:
        return "Variable Length - Binary Number with " + n + " Bytes";
    case LvarKind::Real:
        return "Variable Length - Floating Point Number with " + n + " Bytes";
    case LvarKind::Reserved:
        break;
    }
    return "Variable Length - Reserved";
}

std::string_view function_field_text(int function_field) {
    static constexpr std::array<std::string_view, 4> texts = {"Istantaneous value", "Maximum value",
                                                              "Minimum value", "Value during error state"};
    // The & 3 keeps any input inside the four texts.
    return texts[static_cast<std::size_t>(function_field & 3)];
}

} // namespace gw::scan
