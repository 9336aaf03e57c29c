#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace gw::update {

using Octets = std::array<std::uint8_t, 4>;

// ParGen.xml as the image builder reads it: each element looked up by name under the root; a missing
// element, or text that is not an integer, gives the caller's default. A null root stands for a
// missing document.
class ParGenValues {
public:
    explicit ParGenValues(pugi::xml_node root) : root_(root) {}

    bool exists() const { return bool(root_); }
    std::int64_t number(std::string_view name, std::int64_t fallback) const;
    bool flag(std::string_view name) const; // set exactly when the text is "1"
    std::string text(std::string_view name, std::string_view fallback) const;
    // Four elements `prefix`1..4, each an octet with its own default.
    Octets octets(std::string_view prefix, const Octets& fallback) const;
    // Gateway octets, or 255.255.255.255 unless `enable_name` is exactly "1".
    Octets gateway(std::string_view prefix, std::string_view enable_name) const;

    // "BACnet_Type" as every step but the window reads it (comm/bacnet_type.hpp).
    int bacnet_type() const;

private:
    pugi::xml_node root_;
};

// Baud rates in bit/s from the list indexes stored in ParGen.xml.
std::uint32_t mstp_baud_bps(std::int64_t index);
std::uint32_t meter_baud_bps(std::int64_t index);

// The M-Bus line values the section trailers carry. Documents written by the configurator always hold
// them; a hand-made one without them gets the communication defaults (300 baud, even, 100 s).
struct MBusLine {
    std::uint8_t Meter_Baud = 0;
    std::uint8_t Meter_Par = 2;
    std::uint32_t Meter_Req_Delay = 100;
    std::uint8_t Meter_NS_Error_Code = 255;
};
MBusLine read_mbus_line(const ParGenValues& pargen);

// Texts copied into an image: one byte per character (its low 8 bits), at most `max_chars` characters.
std::string image_text(std::string_view utf8, std::size_t max_chars);

} // namespace gw::update
