/*
 * Fills the legacy parameter block in two calls. ReadLegacyParameters resets the block and writes
 * fixed values, then the network, meter line and device settings from ParGen.xml. WriteLegacyBlock
 * adds the object counts once the object table has been built, then seals the block. So the read
 * comes first, and seal_block runs only after every field holds its value.
 */
#include "core/image/legacy_parameters.hpp"

#include "core/comm/pargen_defaults.hpp"
#include "core/comm/pargen_schema.hpp"
#include "core/image/block_checksum.hpp"

namespace gw::update {

namespace {

namespace legacy = legacy_block;
namespace el = pargen_schema;

void put_octets(LegacyBlock& b, const Field& field, const AddressBytes& o) {
    put_field_bytes(b, field, std::span<const std::uint8_t>(o));
}

} // namespace

std::uint8_t legacy_parity_code(std::int64_t meter_par) {
    // Meter_Par 0 gives code 0, 1 gives 3, and any other value, negative or large, gives 2.
    if (meter_par == 0) return 0;
    if (meter_par == 1) return 3;
    return 2;
}

std::optional<bool> ReadLegacyParameters(LegacyBlock& b, const ParGenReader& pargen) {
    const auto& defaults = pargen_defaults::image;
    // Zeroed first so no value from an earlier build survives in a field this read does not set.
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
    // The fixed values are set even without ParGen.xml. The caller then gets nullopt instead of
    // false and keeps its own flag.
    if (!pargen.exists()) return std::nullopt;

    put_octets(b, legacy::IpAddress, pargen.octets(el::BACnet_IP, defaults.BACnet_IP));
    put_octets(b, legacy::SubnetMask, pargen.octets(el::BACnet_SM, defaults.BACnet_SM));
    put_octets(b, legacy::Gateway, gateway(pargen, el::BACnet_GAT, el::BACnet_EN_GAT, defaults.BACnet_GAT));
    put_field(b, legacy::MBusBaud, meter_baud_bps(pargen.number_or(el::Meter_Baud, defaults.Meter_Baud)));
    put_field(b, legacy::MBusParityCode,
              legacy_parity_code(pargen.number_or(el::Meter_Par, defaults.Meter_Par)));
    // The field holds 16 bytes; a longer name keeps its first 16 characters.
    put_field_bytes(
        b, legacy::DeviceName,
        image_text(pargen.text_or(el::BACnet_NAME_STA, defaults.BACnet_NAME_STA), legacy::DeviceName.size));
    put_field(b, legacy::BacnetPort, pargen.number_or(el::BACnet_PORT, defaults.BACnet_PORT));
    put_field(b, legacy::DeviceInstance, pargen.number_or(el::BACnet_DEV_IDE, defaults.BACnet_DEV_IDE));
    // The object-limit flag comes from the document only here, after all other settings are
    // stored.
    return pargen.flag(el::BACnet_Desc_Chars_Limit);
}

void WriteLegacyBlock(LegacyBlock& b, const ObjectCounts& counts) {
    put_field(b, legacy::AnalogInputCount, counts.analog_input);
    put_field(b, legacy::DateTimeCount, counts.datetime);
    put_field(b, legacy::PositiveIntegerCount, counts.positive_integer);
    put_field(b, legacy::StringCount, counts.string);
    put_field(b, legacy::CommandCount, counts.command);
    // Sealing comes after the counts so they are in the block when the checksum is stored.
    seal_block(b);
}

} // namespace gw::update
