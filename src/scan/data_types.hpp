#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gw::scan {

// Data field codes (DIF bits 0..3) with a meaning of their own.
inline constexpr int data_field_none = 0;
inline constexpr int data_field_real = 5;
inline constexpr int data_field_selection = 8;
inline constexpr int data_field_variable = 13;
inline constexpr int data_field_special = 15;

// Data bytes of a fixed-length data field; 0 for "no data", the special functions, the selection for
// readout and variable length (which the LVAR decides).
int data_field_bytes(int data_field);

// The DataFieldStr text of a fixed-length data field; empty for the others.
std::string_view data_field_text(int data_field);

// Data fields 9, 10, 11, 12 and 14.
bool is_bcd_field(int data_field);

// What an LVAR announces for variable-length data.
enum class LvarKind : std::uint8_t { Text, PositiveBcd, NegativeBcd, Binary, Real, Reserved };

struct Lvar {
    LvarKind kind = LvarKind::Reserved;
    int bytes = 0; // data bytes that follow; 0 for Reserved, whose size is unknown
};

Lvar lvar_layout(std::uint8_t lvar);

// The DataFieldStr text of variable-length data.
std::string lvar_text(std::uint8_t lvar);

// "Istantaneous value", "Maximum value", "Minimum value", "Value during error state" for 0..3.
std::string_view function_field_text(int function_field);

} // namespace gw::scan
