#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace gw {

// A BACnetEngineeringUnits value as the unit picker lists it.
struct EngUnit {
    std::uint16_t number;
    std::string_view name;
};

// A group of the picker's "Select the Type" list with its units in list order.
struct EngUnitGroup {
    std::string_view name;
    std::span<const EngUnit> units;
};

// The 23 groups; together they list every value 0..236 exactly once.
std::span<const EngUnitGroup> eng_unit_groups();

// The name shown beside a unit number. A few numbers are shown under another name than the one they
// are listed under; 207 and every number outside 0..236 are "unknown".
std::string_view eng_unit_name(std::int64_t number);

// The name a unit number is listed under in the groups (0..236), as documents and other tools spell it;
// empty for a number the list does not hold.
std::string_view eng_unit_list_name(std::int64_t number);

} // namespace gw
