#pragma once

#include <array>
#include <cstddef>

#include "core/image/field_table.hpp"

// One entry of the Broadcast Distribution Table; byte 1 stays zero.
namespace gw::update::bdt_entry {

inline constexpr Field Enable{"Enable", 0, 1};
inline constexpr Field Port{"Port", 2, 2};
inline constexpr Field IpAddress{"IP_Address", 4, 4, FieldKind::IpNumber};
inline constexpr Field SubnetMask{"SubNet_Mask", 8, 4, FieldKind::IpNumber};
inline constexpr std::size_t Size = 12;
inline constexpr std::array Fields = {Enable, Port, IpAddress, SubnetMask};
static_assert(fields_in_order(Fields, Size));

} // namespace gw::update::bdt_entry
