/*
 * Maps a network variable to the BACnet object it is shown as, and gives that object's type number
 * and name. variable_object_kind picks the kind from the node's list type and the variable's
 * codes, and calls vife_object_kind when the Type says the kind of data lies in the VIFE. The
 * other two functions turn a kind into the number and text used later, answering -1 or "none" for
 * None.
 */
#include "core/mbus/object_kind.hpp"

#include "core/mbus/network_lists.hpp"

namespace gw {

int bacnet_object_type(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::AnalogInput:
        return 0;
    case ObjectKind::CharacterStringValue:
        return 40;
    case ObjectKind::DateTimeValue:
        return 44;
    case ObjectKind::PositiveIntegerValue:
        return 48;
    case ObjectKind::None:
        break;
    }
    return -1;
}

std::string_view object_kind_name(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::AnalogInput:
        return "analog-input";
    case ObjectKind::CharacterStringValue:
        return "characterstring-value";
    case ObjectKind::DateTimeValue:
        return "datetime-value";
    case ObjectKind::PositiveIntegerValue:
        return "positive-integer-value";
    case ObjectKind::None:
        break;
    }
    return "none";
}

ObjectKind vife_object_kind(std::int64_t vife) {
    // Codes of 0 and below and of 147 and above are None. The listed codes are analog, 50 is a
    // date-time, and every other code from 1 to 146 is a positive integer: 60 gives AnalogInput,
    // 10 gives PositiveIntegerValue.
    if (vife <= 0 || vife >= 147) return ObjectKind::None;
    if (vife == 38 || vife == 39 || (vife >= 51 && vife <= 69) || vife == 131 || (vife >= 137 && vife <= 146))
        return ObjectKind::AnalogInput;
    if (vife == 50) return ObjectKind::DateTimeValue;
    return ObjectKind::PositiveIntegerValue;
}

ObjectKind variable_object_kind(std::int64_t var_list_type, std::int64_t dim, std::int64_t type,
                                std::int64_t vife, std::int64_t bacnet_data_type) {
    // This is tested before the list type, so a variable-length value is a character string even
    // on a By Position node, whatever its BACnet_DataType says.
    if (dim == list_code::DimVariableLength) return ObjectKind::CharacterStringValue;
    if (var_list_type != list_code::VarListByType) {
        switch (bacnet_data_type) {
        case list_code::DataTypeAnalogInput:
            return ObjectKind::AnalogInput;
        case list_code::DataTypeDateTime:
            return ObjectKind::DateTimeValue;
        case list_code::DataTypePositiveInteger:
            return ObjectKind::PositiveIntegerValue;
        default:
            return ObjectKind::None;
        }
    }
    if (type >= 0 && type <= list_code::LastAnalogType) return ObjectKind::AnalogInput;
    if (type == list_code::TypeInVife) return vife_object_kind(vife);
    if (type == list_code::TypeTimePoint) return ObjectKind::DateTimeValue;
    if (type >= list_code::TypeVifAscii && type <= list_code::LastType)
        return ObjectKind::PositiveIntegerValue;
    return ObjectKind::None;
}

} // namespace gw
