/*
 * Turns values read from ParGen.xml into the forms the images store. It covers gateway octets
 * gated by an enable flag, baud rates in bit/s taken from list indexes, the M-Bus line settings
 * with the image's defaults, and texts cut to one byte per character.
 */
#include "core/image/pargen_values.hpp"

#include "core/comm/pargen_schema.hpp"
#include "core/common/encoding.hpp"

namespace gw::update {

namespace el = pargen_schema;

AddressBytes gateway(const ParGenReader& pargen, std::string_view stem, std::string_view enable_element,
                     const AddressBytes& fallback) {
    // A disabled gateway skips its octets entirely and gives gateway_off, whatever the <stem>1..4
    // elements hold.
    if (!pargen.flag(enable_element)) return pargen_defaults::image.gateway_off;
    return pargen.octets(stem, fallback);
}

std::uint32_t mstp_baud_bps(std::int64_t index) {
    static constexpr std::uint32_t bps[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 76800};
    // Index 3 gives 9600, and index 8 gives 76800 even though it comes after 115200. Any other
    // index, including a negative one, also gives 9600.
    return index >= 0 && index < 9 ? bps[index] : 9600;
}

std::uint32_t meter_baud_bps(std::int64_t index) {
    static constexpr std::uint32_t bps[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
    // Index 0 gives 300 and index 3 gives 2400, while any index outside 0..7 also falls back to
    // 2400.
    return index >= 0 && index < 8 ? bps[index] : 2400;
}

MBusLine read_mbus_line(const ParGenReader& pargen) {
    const auto& defaults = pargen_defaults::image;
    MBusLine line;
    // The byte fields keep only the low 8 bits of the number read, so a stored value above 255
    // wraps instead of being rejected.
    line.Meter_Baud = static_cast<std::uint8_t>(pargen.number_or(el::Meter_Baud, defaults.Meter_Baud));
    line.Meter_Par = static_cast<std::uint8_t>(pargen.number_or(el::Meter_Par, defaults.Meter_Par));
    line.Meter_Req_Delay =
        static_cast<std::uint32_t>(pargen.number_or(el::Meter_Req_Delay, defaults.Meter_Req_Delay));
    line.Meter_NS_Error_Code =
        static_cast<std::uint8_t>(pargen.number_or(el::Meter_NS_Error_Code, defaults.Meter_NS_Error_Code));
    return line;
}

std::string image_text(std::string_view utf8, std::size_t max_chars) {
    std::string bytes = one_byte_per_char(utf8);
    // Only the first max_chars bytes are kept, and a shorter text is returned unpadded.
    if (bytes.size() > max_chars) bytes.resize(max_chars);
    return bytes;
}

} // namespace gw::update
