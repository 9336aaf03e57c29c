#include "core/image/pargen_values.hpp"

#include "core/comm/bacnet_type.hpp"
#include "core/common/encoding.hpp"
#include "core/common/xml_document.hpp"

namespace gw::update {

std::int64_t ParGenValues::number(std::string_view name, std::int64_t fallback) const {
    return xml::child_int_or(root_, name, fallback);
}

bool ParGenValues::flag(std::string_view name) const {
    return xml::child_flag_or(root_, name, false);
}

std::string ParGenValues::text(std::string_view name, std::string_view fallback) const {
    return xml::child_text_or(root_, name, fallback);
}

Octets ParGenValues::octets(std::string_view prefix, const Octets& fallback) const {
    Octets out{};
    std::string name(prefix);
    name += '1';
    for (std::size_t i = 0; i < 4; ++i) {
        name.back() = static_cast<char>('1' + i);
        out[i] = static_cast<std::uint8_t>(number(name, fallback[i]));
    }
    return out;
}

Octets ParGenValues::gateway(std::string_view prefix, std::string_view enable_name) const {
    if (!flag(enable_name)) return {255, 255, 255, 255};
    return octets(prefix, {192, 168, 0, 1});
}

int ParGenValues::bacnet_type() const {
    return Get_Type_BACnet(root_);
}

std::uint32_t mstp_baud_bps(std::int64_t index) {
    static constexpr std::uint32_t bps[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 76800};
    return index >= 0 && index < 9 ? bps[index] : 9600;
}

std::uint32_t meter_baud_bps(std::int64_t index) {
    static constexpr std::uint32_t bps[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
    return index >= 0 && index < 8 ? bps[index] : 2400;
}

MBusLine read_mbus_line(const ParGenValues& pargen) {
    MBusLine line;
    line.Meter_Baud = static_cast<std::uint8_t>(pargen.number("Meter_Baud", 0));
    line.Meter_Par = static_cast<std::uint8_t>(pargen.number("Meter_Par", 2));
    line.Meter_Req_Delay = static_cast<std::uint32_t>(pargen.number("Meter_Req_Delay", 100));
    line.Meter_NS_Error_Code = static_cast<std::uint8_t>(pargen.number("Meter_NS_Error_Code", 255));
    return line;
}

std::string image_text(std::string_view utf8, std::size_t max_chars) {
    std::string bytes = one_byte_per_char(utf8);
    if (bytes.size() > max_chars) bytes.resize(max_chars);
    return bytes;
}

} // namespace gw::update
