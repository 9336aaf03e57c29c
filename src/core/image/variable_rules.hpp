#pragma once

#include <cstdint>

#include "core/image/network_reading.hpp"

namespace gw::update {

// Bytes a variable occupies in the converter's value memory.
std::uint32_t value_size(std::uint8_t var_type, const IncludedValue& v);

// The group of the object table a variable's object falls in.
enum class ObjectGroup { None, AnalogInput, DateTime, PositiveInteger, String };

// K310 and ESP32 images follow the object kind rule of the network; the legacy images have their own
// reading of "Type of data in VIFE".
enum class ObjectRule { Image, Legacy };

ObjectGroup object_group(std::uint8_t var_type, const IncludedValue& v, ObjectRule rule);

// The group of a node-state or identification-number object by its code (ObjectGroup::None: no object).
ObjectGroup node_object_group(std::uint8_t code);

} // namespace gw::update
