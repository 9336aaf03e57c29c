#include "core/image/legacy_parameters.hpp"

#include "core/image/block_checksum.hpp"

namespace gw::update {

namespace {

namespace legacy = legacy_block;

void put_octets(LegacyBlock& b, const Field& field, const Octets& o) {
    put_field_bytes(b, field, std::span<const std::uint8_t>(o));
}

} // namespace

std::uint8_t legacy_parity_code(std::int64_t meter_par) {
    if (meter_par == 0) return 0;
    if (meter_par == 1) return 3;
    return 2;
}

std::optional<bool> ReadLegacyParameters(LegacyBlock& b, const ParGenValues& pargen) {
    b.fill(0);
    put_field(b, legacy::Fixed0, legacy::Mark);
    put_field(b, legacy::Fixed12, 9600);
    put_field(b, legacy::Fixed16, 8);
    put_field(b, legacy::Fixed52, 10000);
    put_field(b, legacy::Fixed64, 8);
    put_field(b, legacy::Fixed333, 1);
    put_field(b, legacy::Fixed334, 1);
    put_field(b, legacy::Fixed336, 1);
    put_field(b, legacy::Fixed616, 0xFFFFFFFF);

    put_field(b, legacy::Fixed96, 0x20);
    put_field(b, legacy::Fixed54, 10001);
    put_field(b, legacy::Fixed56, 10001);
    put_field(b, legacy::Fixed58, 32);
    if (!pargen.exists()) return std::nullopt;

    put_octets(b, legacy::IpAddress, pargen.octets("BACnet_IP", {192, 168, 0, 5}));
    put_octets(b, legacy::SubnetMask, pargen.octets("BACnet_SM", {255, 255, 255, 0}));
    put_octets(b, legacy::Gateway, pargen.gateway("BACnet_GAT", "BACnet_EN_GAT"));
    put_field(b, legacy::MBusBaud, meter_baud_bps(pargen.number("Meter_Baud", 0)));
    put_field(b, legacy::MBusParityCode, legacy_parity_code(pargen.number("Meter_Par", 2)));
    // The field holds 16 bytes; a longer name keeps its first 16 characters.
    put_field_bytes(b, legacy::DeviceName,
                    image_text(pargen.text("BACnet_NAME_STA", "devicename1"), legacy::DeviceName.size));
    put_field(b, legacy::BacnetPort, pargen.number("BACnet_PORT", 47808));
    put_field(b, legacy::DeviceInstance, pargen.number("BACnet_DEV_IDE", 1));
    return pargen.flag("BACnet_Desc_Chars_Limit");
}

void WriteLegacyBlock(LegacyBlock& b, const ObjectCounts& counts) {
    put_field(b, legacy::AnalogInputCount, counts.analog_input);
    put_field(b, legacy::DateTimeCount, counts.datetime);
    put_field(b, legacy::PositiveIntegerCount, counts.positive_integer);
    put_field(b, legacy::StringCount, counts.string);
    put_field(b, legacy::CommandCount, counts.command);
    seal_block(b);
}

} // namespace gw::update
