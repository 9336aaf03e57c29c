#pragma once

#include <cstdint>
#include <string_view>

namespace gw {

// The BACnet object a network value is presented as.
enum class ObjectKind {
    None,                 // no BACnet object: no EDE row, no object record, no instance number
    AnalogInput,          // analog-input (0)
    CharacterStringValue, // characterstring-value (40)
    DateTimeValue,        // datetime-value (44)
    PositiveIntegerValue, // positive-integer-value (48)
};

// BACnetObjectType number of a kind; -1 for None.
int bacnet_object_type(ObjectKind kind);

// The BACnet name of a kind ("analog-input"); "none" for None.
std::string_view object_kind_name(ObjectKind kind);

// Kind of a "Type of data in VIFE" value (Type 19) by its VIFE code (0..255; other numbers: None).
ObjectKind vife_object_kind(std::int64_t vife);

// Kind of a variable, from its node's variable-list kind (0 "By Type", anything else "By Position")
// and its Dim, Type, VIFE and BACnet_DataType codes. The first matching rule decides: variable length
// (Dim 7) is a character string; a "By Position" node's variable takes its BACnet_DataType; a "By Type"
// node's variable follows from Type and VIFE.
ObjectKind variable_object_kind(std::int64_t var_list_type, std::int64_t dim, std::int64_t type,
                                std::int64_t vife, std::int64_t bacnet_data_type);

} // namespace gw
