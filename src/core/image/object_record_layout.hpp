/*
 * Gives the 16-byte record of one BACnet object as named fields: value offset, unit, size, command
 * flag and name address.
 */
#pragma once

#include <array>
#include <cstddef>

#include "core/image/field_table.hpp"

// One BACnet object of the object tables.
namespace gw::update::object_record {

inline constexpr Field ValueOffset{"Value_Offset", 0, 4};
inline constexpr Field Unit{"Unit", 4, 2};
inline constexpr Field ValueSize{"Size", 6, 1};
inline constexpr Field Command{"Command", 7, 1};
inline constexpr Field NameAddress{"Name_Address", 8, 4, FieldKind::Hex};
inline constexpr std::size_t Size = 16;
inline constexpr std::array Fields = {ValueOffset, Unit, ValueSize, Command, NameAddress};
// The fields fill bytes 0-11 without gaps (4 + 2 + 1 + 1 + 4).
static_assert(fields_in_order(Fields, Size));
// Bytes 12-15 stay zero.
inline constexpr std::size_t ReservedOffset = NameAddress.end();

} // namespace gw::update::object_record
