#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace gw {

// The fixed lists of the network window. A code stored in M_Bus.xml is the zero-based position of its
// entry; Scan & Decode, the EDE export and the image builder use the same codes. Texts are shown as
// they stand, odd spellings and blanks included.
using ListEntries = std::span<const std::string_view>;

ListEntries node_id_types();     // I: Node_ID_Type
ListEntries swap_kinds();        // S: Swap_IN
ListEntries var_list_kinds();    // L: Var_List_Type
ListEntries node_state_kinds();  // N: NS_VarType
ListEntries function_fields();   // F: Fun_Field (minimum is 1, maximum 2)
ListEntries dimensions();        // D: Dim (24 and 48 bits come after 64)
ListEntries unit_numbers();      // U: Unit
ListEntries bacnet_data_types(); // B: BACnet_DataType
ListEntries post_operations();   // O: Post_Operation (the three largest divisions come last)
ListEntries types_of_data();     // T: Type, 26 entries
ListEntries vife_entries();      // V: VIFE, 126 entries

// Positions with a meaning of their own.
namespace list_code {
inline constexpr int NodeIdSecondary = 1;      // I: any value but 0 uses the secondary address
inline constexpr int VarListByType = 0;        // L: anything else is "By Position"
inline constexpr int NodeStateAnalogInput = 1; // N
inline constexpr int FunctionFieldMinimum = 1; // F: the M-Bus function field has these two the other way
inline constexpr int FunctionFieldMaximum = 2;
inline constexpr int DimVariableLength = 7;
inline constexpr int LastAnalogType = 18; // T: types 0 to 18 are analog values
inline constexpr int TypeInVife = 19;     // "Type of  Data in VIFE": the VIFE says what the value is
inline constexpr int TypeTimePoint = 20;
inline constexpr int TypeVifAscii = 21;
inline constexpr int LastType = 25; // "Bus Address"
inline constexpr int VifeNotSelected = 0;
inline constexpr int DataTypeAnalogInput = 0;
inline constexpr int DataTypeDateTime = 1;
inline constexpr int DataTypePositiveInteger = 2;
inline constexpr int DataTypeString = 3;
inline constexpr int PostOperationNone = 0;
inline constexpr int NoUnits = 95; // BACnet "no-units"
// "Cut after " 250 frames, the last entry: how the images read a node without a readable Cut_After.
inline constexpr int CutAfterLastFrame = 249;
// MBus_Type, which nodes written by other products of the family carry: 1 a wired meter, 0 a radio one.
inline constexpr int MBusTypeWired = 1;
} // namespace list_code

// The BACnet engineering unit a value of this type (and, for type 19, this VIFE) gets by default.
std::uint16_t default_engineering_unit(std::int64_t type, std::int64_t vife);

} // namespace gw
