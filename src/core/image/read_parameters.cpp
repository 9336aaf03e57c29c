#include "core/image/read_parameters.hpp"

#include <string_view>

#include "core/comm/pargen.hpp"

namespace gw::update {

namespace {

constexpr std::string_view DefaultDeviceName = "devicename1";

void put_octets(ParameterRecord& r, std::size_t offset, const Octets& o) {
    r.put_bytes(offset, 4, std::string_view(reinterpret_cast<const char*>(o.data()), o.size()));
}

void put_device_name(ParameterRecord& r, const ParGenValues& pargen, std::string_view element) {
    r.put_bytes(param::DeviceName, param::DeviceNameSize,
                image_text(pargen.text(element, DefaultDeviceName), param::DeviceNameSize));
}

} // namespace

ParameterReading ReadParameters(ParameterRecord& r, const ParGenValues& pargen, bool esp32_copy) {
    ParameterReading out;
    r.put(59, 1, 32);
    r.put(54, 2, 10001);
    r.put(56, 2, 10001);
    if (!pargen.exists()) return out;
    out.document = true;

    const int type = pargen.bacnet_type();
    out.object_limit = pargen.flag("BACnet_Desc_Chars_Limit");

    const Octets ip = pargen.octets("BACnet_IP", {192, 168, 0, 5});
    const Octets mask = pargen.octets("BACnet_SM", {255, 255, 255, 0});
    const Octets gateway = pargen.gateway("BACnet_GAT", "BACnet_EN_GAT");
    put_octets(r, param::IpAddress, ip);
    put_octets(r, param::SubnetMask, mask);
    put_octets(r, param::Gateway, gateway);
    if (esp32_copy) {
        put_octets(r, param::Esp32IpAddress, ip);
        put_octets(r, param::Esp32SubnetMask, mask);
        put_octets(r, param::Esp32Gateway, gateway);
    }

    if (type == TypeBACnetIP) {
        r.put(param::BacnetPort, 2, pargen.number("BACnet_PORT", 47808));
        put_device_name(r, pargen, "BACnet_NAME_STA");
        const std::int64_t instance = pargen.number("BACnet_DEV_IDE", 1);
        r.put(param::DeviceInstance, 4, instance);
        out.device_instance = static_cast<std::int32_t>(instance);
        if (pargen.flag("BACnet_EN_BBMD")) r.put(param::Flags, 4, r.get(param::Flags, 4) | 1);
    } else if (type == TypeMSTP || type == TypeMSTPEth2) {
        const std::uint32_t baud = mstp_baud_bps(pargen.number("BACnet_Ser_Baudrate", 0));
        r.put(param::MsTpBaud, 4, baud);
        r.put(param::MsTpBaudAgain, 4, baud);
        const std::int64_t parity = pargen.number("BACnet_Ser_Parity", 0);
        r.put(param::MsTpParity, 4, parity);
        r.put(param::MsTpParityLow, 1, parity);
        r.put(526, 1, 0);
        r.put(532, 1, 8);
        r.put(param::MsTpMac, 1, pargen.number("BACnet_Ser_ID", 0));
        r.put(param::MsTpMaxMaster, 1, pargen.number("BACnet_Ser_Max_Master", 1));
        r.put(param::MsTpMaxInfoFrames, 1, pargen.number("BACnet_Ser_Max_Info_Frames", 1));
        const std::int64_t instance = pargen.number("BACnet_Ser_DEV_IDE", 0);
        r.put(param::MsTpDeviceInstance, 4, instance);
        out.device_instance = static_cast<std::int32_t>(instance);
        r.put(param::MsTpNetwork, 2, pargen.number("BACnet_Ser_Network", 1));
        put_device_name(r, pargen, "BACnet_Ser_NAME_STA");
        // The converter's second Ethernet interface takes the address fields.
        put_octets(r, param::IpAddress, pargen.octets("Eth2_IP", {192, 168, 0, 5}));
        put_octets(r, param::SubnetMask, pargen.octets("Eth2_SM", {255, 255, 255, 0}));
        put_octets(r, param::Gateway, pargen.gateway("Eth2_GAT", "Eth2_EN_GAT"));
    }

    r.put(param::MBusBaud, 4, meter_baud_bps(pargen.number("Meter_Baud", 0)));
    r.put(param::MBusParity, 1, pargen.number("Meter_Par", 2));
    r.put(529, 1, 0);
    r.put(535, 1, 8);
    std::uint32_t c_field = pargen.flag("Enable_Use_Fix_C_Field") ? 0x80 : 0;
    c_field += pargen.number("Use_Fix_C_Field_Value", 0) == 0 ? 0x5B : 0x7B;
    r.put(param::FixCField, 4, c_field);
    r.put(param::MBusExtensionTimeout, 4, pargen.number("Meter_Extention_TimeOut", 0));
    r.put(param::Reset24H, 1, pargen.flag("Reset_24H") ? 1 : 0);
    return out;
}

} // namespace gw::update
