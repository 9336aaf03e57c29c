#pragma once

#include <cstdint>

#include "core/comm/pargen_reader.hpp"
#include "core/image/parameter_record.hpp"
#include "core/image/pargen_values.hpp"

namespace gw::update {

struct ParameterReading {
    bool document = false;            // ParGen.xml exists
    bool object_limit = false;        // "BACnet_Desc_Chars_Limit" is "1" (meaningful only with a document)
    std::int32_t device_instance = 1; // the n of the command object names (comm/object_naming.hpp)
};

// Fills the parameter record from ParGen.xml. With `esp32_copy` the BACnet/IP addresses also go to the
// ESP32 fields.
ParameterReading ReadParameters(ParameterRecord& record, const ParGenReader& pargen, bool esp32_copy);

} // namespace gw::update
