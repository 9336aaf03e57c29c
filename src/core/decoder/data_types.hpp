#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace gw::scan {

// Data field codes (DIF bits 0..3) with a meaning of their own.
inline constexpr int data_field_none = 0;
inline constexpr int data_field_real = 5;
inline constexpr int data_field_selection = 8;
inline constexpr int data_field_variable = 13;
inline constexpr int data_field_special = 15;

// The texts and sizes of the data fields, inline because every record asks for them.
namespace detail {
struct FixedField {
    std::string_view text;
    int bytes;
};

inline constexpr std::array<FixedField, 16> fixed_fields = {{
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
} // namespace detail

// Data bytes of a fixed-length data field; 0 for "no data", the special functions, the selection for
// readout and variable length (which the LVAR decides).
inline int data_field_bytes(int data_field) {
    return detail::fixed_fields[static_cast<std::size_t>(data_field & 0x0F)].bytes;
}

// The data_field_text of a fixed-length data field (static); empty for the others.
inline std::string_view data_field_text(int data_field) {
    return detail::fixed_fields[static_cast<std::size_t>(data_field & 0x0F)].text;
}

// Data fields 9, 10, 11, 12 and 14.
inline bool is_bcd_field(int data_field) {
    return (data_field >= 9 && data_field <= 12) || data_field == 14;
}

// What an LVAR announces for variable-length data.
enum class LvarKind : std::uint8_t { Text, PositiveBcd, NegativeBcd, Binary, Real, Reserved };

struct Lvar {
    LvarKind kind = LvarKind::Reserved;
    int bytes = 0; // data bytes that follow; 0 for Reserved, whose size is unknown
};

Lvar lvar_layout(std::uint8_t lvar);

// The data_field_text of variable-length data, in static storage.
std::string_view lvar_text(std::uint8_t lvar);

// "Istantaneous value", "Maximum value", "Minimum value", "Value during error state" for 0..3.
inline std::string_view function_field_text(int function_field) {
    static constexpr std::array<std::string_view, 4> texts = {"Istantaneous value", "Maximum value",
                                                              "Minimum value", "Value during error state"};
    return texts[static_cast<std::size_t>(function_field & 3)];
}

} // namespace gw::scan
