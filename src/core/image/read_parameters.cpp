#include "core/image/read_parameters.hpp"

#include <string_view>

#include "core/comm/pargen.hpp"

namespace gw::update {

namespace {

namespace param = parameter_block;

constexpr std::string_view DefaultDeviceName = "devicename1";

void put_octets(ParameterRecord& r, const Field& field, const Octets& o) {
    r.put_bytes(field, std::string_view(reinterpret_cast<const char*>(o.data()), o.size()));
}

void put_device_name(ParameterRecord& r, const ParGenValues& pargen, std::string_view element) {
    r.put_bytes(param::DeviceName,
                image_text(pargen.text(element, DefaultDeviceName), param::DeviceName.size));
}

} // namespace

ParameterReading ReadParameters(ParameterRecord& r, const ParGenValues& pargen, bool esp32_copy) {
    ParameterReading out;
    r.put(param::Fixed59, 32);
    r.put(param::Fixed54, 10001);
    r.put(param::Fixed56, 10001);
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
        r.put(param::BacnetPort, pargen.number("BACnet_PORT", 47808));
        put_device_name(r, pargen, "BACnet_NAME_STA");
        const std::int64_t instance = pargen.number("BACnet_DEV_IDE", 1);
        r.put(param::DeviceInstance, instance);
        out.device_instance = static_cast<std::int32_t>(instance);
        if (pargen.flag("BACnet_EN_BBMD")) r.put(param::Flags, r.get(param::Flags) | 1);
    } else if (type == TypeMSTP || type == TypeMSTPEth2) {
        const std::uint32_t baud = mstp_baud_bps(pargen.number("BACnet_Ser_Baudrate", 0));
        r.put(param::MsTpBaud, baud);
        r.put(param::MsTpBaudAgain, baud);
        const std::int64_t parity = pargen.number("BACnet_Ser_Parity", 0);
        r.put(param::MsTpParity, parity);
        r.put(param::MsTpParityLow, parity);
        r.put_byte(param::Fixed532To539, 0, 8);
        r.put(param::MsTpMac, pargen.number("BACnet_Ser_ID", 0));
        r.put(param::MsTpMaxMaster, pargen.number("BACnet_Ser_Max_Master", 1));
        r.put(param::MsTpMaxInfoFrames, pargen.number("BACnet_Ser_Max_Info_Frames", 1));
        const std::int64_t instance = pargen.number("BACnet_Ser_DEV_IDE", 0);
        r.put(param::MsTpDeviceInstance, instance);
        out.device_instance = static_cast<std::int32_t>(instance);
        r.put(param::MsTpNetwork, pargen.number("BACnet_Ser_Network", 1));
        put_device_name(r, pargen, "BACnet_Ser_NAME_STA");
        // The converter's second Ethernet interface takes the address fields.
        put_octets(r, param::IpAddress, pargen.octets("Eth2_IP", {192, 168, 0, 5}));
        put_octets(r, param::SubnetMask, pargen.octets("Eth2_SM", {255, 255, 255, 0}));
        put_octets(r, param::Gateway, pargen.gateway("Eth2_GAT", "Eth2_EN_GAT"));
    }

    r.put(param::MBusBaud, meter_baud_bps(pargen.number("Meter_Baud", 0)));
    r.put(param::MBusParity, pargen.number("Meter_Par", 2));
    r.put(param::Fixed529, 0);
    r.put_byte(param::Fixed532To539, 3, 8);
    std::uint32_t c_field = pargen.flag("Enable_Use_Fix_C_Field") ? 0x80 : 0;
    c_field += pargen.number("Use_Fix_C_Field_Value", 0) == 0 ? 0x5B : 0x7B;
    r.put(param::FixCField, c_field);
    r.put(param::MBusExtensionTimeout, pargen.number("Meter_Extention_TimeOut", 0));
    r.put(param::Reset24H, pargen.flag("Reset_24H") ? 1 : 0);
    return out;
}

} // namespace gw::update
