/*
 * Works out how many bytes a variable takes in the converter's value memory and which object table
 * group its object falls in. value_size and object_group both check variable length first, then
 * whether the variable's list is VarListByType. object_group defers to variable_object_kind except
 * for one legacy case, and group_of maps the resulting kind to a group, with node objects taking
 * the same mapping.
 */
#include "core/image/variable_rules.hpp"

#include "core/mbus/network_lists.hpp"
#include "core/mbus/object_kind.hpp"

namespace gw::update {

std::uint32_t value_size(std::uint8_t var_type, const IncludedValue& v) {
    // A variable-length dimension takes its stated Length, whatever its types are.
    if (v.Dimension == list_code::DimVariableLength) return v.Length;
    // Outside a list by type, BACnet_DataType alone decides the size, and any data type not listed
    // occupies no bytes.
    if (var_type != list_code::VarListByType) {
        switch (v.BACnet_DataType) {
        case list_code::DataTypeAnalogInput:
        case list_code::DataTypePositiveInteger:
            return 4;
        case list_code::DataTypeDateTime:
            return 8;
        default:
            return 0;
        }
    }
    const unsigned t = v.Type_Of_Data;
    // Analog types and the range from TypeVifAscii to LastType each take 4 bytes.
    if (t <= list_code::LastAnalogType || (t >= list_code::TypeVifAscii && t <= list_code::LastType))
        return 4;
    // Here the VIFE decides the size: a date-time takes 8 bytes, no object takes 0, and every
    // other kind takes 4.
    if (t == list_code::TypeInVife) {
        const ObjectKind kind = vife_object_kind(v.VIFE);
        if (kind == ObjectKind::None) return 0;
        return kind == ObjectKind::DateTimeValue ? 8 : 4;
    }
    if (t == list_code::TypeTimePoint) return 8;
    // Any other type of data occupies no bytes.
    return 0;
}

namespace {

ObjectGroup group_of(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::AnalogInput:
        return ObjectGroup::AnalogInput;
    case ObjectKind::DateTimeValue:
        return ObjectGroup::DateTime;
    case ObjectKind::PositiveIntegerValue:
        return ObjectGroup::PositiveInteger;
    case ObjectKind::CharacterStringValue:
        return ObjectGroup::String;
    case ObjectKind::None:
        break;
    }
    return ObjectGroup::None;
}

// The legacy images' own reading of "Type of data in VIFE".
ObjectGroup legacy_vife_group(std::uint8_t vife) {
    // The tests run in this order, so any value not caught by the first three, including unlisted
    // values below 126, counts as positive integer.
    if (vife == 38 || vife == 39 || (vife >= 51 && vife <= 69)) return ObjectGroup::AnalogInput;
    if (vife == 50) return ObjectGroup::DateTime;
    if (vife == list_code::VifeNotSelected || vife >= 126) return ObjectGroup::None;
    return ObjectGroup::PositiveInteger;
}

} // namespace

ObjectGroup object_group(std::uint8_t var_type, const IncludedValue& v, ObjectRule rule) {
    // Only this one combination departs from the network's rule. Every other variable, under
    // Legacy too, goes through variable_object_kind.
    if (rule == ObjectRule::Legacy && v.Dimension != list_code::DimVariableLength &&
        var_type == list_code::VarListByType && v.Type_Of_Data == list_code::TypeInVife)
        return legacy_vife_group(v.VIFE);
    return group_of(variable_object_kind(var_type, v.Dimension, v.Type_Of_Data, v.VIFE, v.BACnet_DataType));
}

ObjectGroup node_object_group(std::uint8_t code) {
    // Node-state and identification-number codes go through the same kind-to-group mapping as
    // variables.
    return group_of(node_value_kind(code));
}

} // namespace gw::update
