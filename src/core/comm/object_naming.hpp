#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/comm/pargen_reader.hpp"

namespace gw {

// What ParGen.xml says about the names of the device's BACnet objects, as the images read it: the EDE
// file takes it from here too, so that it names the objects the device has.
struct ObjectNaming {
    // The device instance the four command objects are named after: the device instance the image
    // stores (its low 32 bits), BACnet_DEV_IDE for BACnet/IP and BACnet_Ser_DEV_IDE for the MS/TP
    // variants.
    std::int32_t device_instance = 1;
    bool long_names = false; // BACnet_Desc_Chars_Limit "1": names of up to 32 characters, else 16
};

ObjectNaming object_naming(const ParGenReader& pargen);

// The names of the four command objects of the K310 and ESP32 tables, after the device instance; the
// images cut each to the name length (16, or 32 with long names).
std::array<std::string, 4> command_object_names(bool long_names, std::int32_t device_instance);

} // namespace gw
