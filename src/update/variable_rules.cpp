/*
 * Derives a variable's value size in bytes and its object group from its type fields. A Dimension
 * of 7 overrides both type codes for the size, and a non-zero var_type switches the size to
 * BACnet_DataType. The legacy rule differs only for var_type 0, Type_Of_Data 19 and a Dimension
 * other than 7, where it groups by VIFE ranges; every other case goes through
 * variable_object_kind.
 */
#include "update/variable_rules.hpp"

#include "mbus/object_kind.hpp"

namespace gw::update {

// Any combination not listed gives 0. For example, Type_Of_Data 19 gives 8 with VIFE 50, 4 with
// VIFE 40, and 0 with VIFE 0 or 147.
std::uint32_t value_size(std::uint8_t var_type, const TMBus_Variabile& v) {
    if (v.Dimension == 7) return v.Length;
    if (var_type != 0) {
        switch (v.BACnet_DataType) {
        case 0:
        case 2:
            return 4;
        case 1:
            return 8;
        default:
            return 0;
        }
    }
    const unsigned t = v.Type_Of_Data;
    if (t <= 18 || (t >= 21 && t <= 25)) return 4;
    if (t == 19) {
        if (v.VIFE == 0 || v.VIFE >= 147) return 0;
        return v.VIFE == 50 ? 8 : 4;
    }
    if (t == 20) return 8;
    return 0;
}

namespace {

// Kind None, and any value outside the listed enumerators, falls through to ObjectGroup::None.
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

// Traced: VIFE 39 gives AnalogInput, 50 gives DateTime, 70 gives PositiveInteger, and 126 gives
// None.
ObjectGroup legacy_vife_group(std::uint8_t vife) {
    if (vife == 38 || vife == 39 || (vife >= 51 && vife <= 69)) return ObjectGroup::AnalogInput;
    if (vife == 50) return ObjectGroup::DateTime;
    if (vife == 0 || vife >= 126) return ObjectGroup::None;
    return ObjectGroup::PositiveInteger;
}

} // namespace

ObjectGroup object_group(std::uint8_t var_type, const TMBus_Variabile& v, ObjectRule rule) {
    if (rule == ObjectRule::Legacy && v.Dimension != 7 && var_type == 0 && v.Type_Of_Data == 19)
        return legacy_vife_group(v.VIFE);
    return group_of(variable_object_kind(var_type, v.Dimension, v.Type_Of_Data, v.VIFE, v.BACnet_DataType));
}

} // namespace gw::update
