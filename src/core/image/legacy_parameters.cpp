#include "core/image/legacy_parameters.hpp"

#include "core/comm/pargen_defaults.hpp"
#include "core/comm/pargen_schema.hpp"
#include "core/image/block_checksum.hpp"
#include "core/image/byte_writer.hpp"

namespace gw::update {

namespace {

namespace el = pargen_schema;

void put_octets(LegacyBlock& b, std::size_t offset, const AddressBytes& o) {
    for (std::size_t i = 0; i < 4; ++i)
        b[offset + i] = o[i];
}

} // namespace

std::uint8_t legacy_parity_code(std::int64_t meter_par) {
    if (meter_par == 0) return 0;
    if (meter_par == 1) return 3;
    return 2;
}

std::optional<bool> ReadLegacyParameters(LegacyBlock& b, const ParGenReader& pargen) {
    const auto& defaults = pargen_defaults::image;
    b.fill(0);
    put_le(b, 0, 4, 250000);
    put_le(b, 12, 4, 9600);
    put_le(b, 16, 2, 8);
    put_le(b, 52, 2, 10000);
    put_le(b, 64, 2, 8);
    b[333] = 1;
    b[334] = 1;
    put_le(b, 336, 2, 1);
    put_le(b, 616, 4, 0xFFFFFFFF);

    b[96] = 0x20;
    put_le(b, 54, 2, 10001);
    put_le(b, 56, 2, 10001);
    put_le(b, 58, 2, 32);
    if (!pargen.exists()) return std::nullopt;

    put_octets(b, legacy::IpAddress, pargen.octets(el::BACnet_IP, defaults.BACnet_IP));
    put_octets(b, legacy::SubnetMask, pargen.octets(el::BACnet_SM, defaults.BACnet_SM));
    put_octets(b, legacy::Gateway, gateway(pargen, el::BACnet_GAT, el::BACnet_EN_GAT, defaults.BACnet_GAT));
    put_le(b, legacy::MBusBaud, 4, meter_baud_bps(pargen.number_or(el::Meter_Baud, defaults.Meter_Baud)));
    put_le(b, legacy::MBusParity, 2, legacy_parity_code(pargen.number_or(el::Meter_Par, defaults.Meter_Par)));
    // The field holds 16 bytes; a longer name keeps its first 16 characters.
    const std::string name =
        image_text(pargen.text_or(el::BACnet_NAME_STA, defaults.BACnet_NAME_STA), legacy::DeviceNameSize);
    std::copy(name.begin(), name.end(), b.begin() + legacy::DeviceName);
    put_le(b, legacy::BacnetPort, 2, pargen.number_or(el::BACnet_PORT, defaults.BACnet_PORT));
    put_le(b, legacy::DeviceInstance, 4, pargen.number_or(el::BACnet_DEV_IDE, defaults.BACnet_DEV_IDE));
    return pargen.flag(el::BACnet_Desc_Chars_Limit);
}

void WriteLegacyBlock(LegacyBlock& b, const ObjectCounts& counts) {
    put_le(b, legacy::AnalogInputCount, 4, counts.analog_input);
    put_le(b, legacy::DateTimeCount, 4, counts.datetime);
    put_le(b, legacy::PositiveIntegerCount, 4, counts.positive_integer);
    put_le(b, legacy::StringCount, 4, counts.string);
    put_le(b, legacy::CommandCount, 4, counts.command);
    seal_block(b);
}

} // namespace gw::update
