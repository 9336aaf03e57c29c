#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/comm/pargen_defaults.hpp"
#include "core/comm/pargen_reader.hpp"

namespace gw::update {

// A gateway as the images take it: the octets <stem>1..4 (each with its default), or 255.255.255.255
// unless `enable_element` is exactly "1".
AddressBytes gateway(const ParGenReader& pargen, std::string_view stem, std::string_view enable_element,
                     const AddressBytes& fallback);

// Baud rates in bit/s from the list indexes stored in ParGen.xml.
std::uint32_t mstp_baud_bps(std::int64_t index);
std::uint32_t meter_baud_bps(std::int64_t index);

// The M-Bus line values the section trailers carry. Documents written by the configurator always hold
// them; a hand-made one without them gets the image's defaults (300 baud, even, 100 s).
struct MBusLine {
    std::uint8_t Meter_Baud = static_cast<std::uint8_t>(pargen_defaults::image.Meter_Baud);
    std::uint8_t Meter_Par = static_cast<std::uint8_t>(pargen_defaults::image.Meter_Par);
    std::uint32_t Meter_Req_Delay = static_cast<std::uint32_t>(pargen_defaults::image.Meter_Req_Delay);
    std::uint8_t Meter_NS_Error_Code = static_cast<std::uint8_t>(pargen_defaults::image.Meter_NS_Error_Code);
};
MBusLine read_mbus_line(const ParGenReader& pargen);

// Texts copied into an image: one byte per character (its low 8 bits), at most `max_chars` characters.
std::string image_text(std::string_view utf8, std::size_t max_chars);

} // namespace gw::update
