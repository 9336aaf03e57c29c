/*
 * Fills a parameter record from a ParGen.xml reader and reports what the document held. A few
 * fields are written whether or not the document exists, and the function then returns early when
 * it is missing. Otherwise it writes the address fields, the fields of the BACnet type the
 * document selects, and the M-Bus fields, which are written for every type. Fields not named here
 * keep whatever the record already held, normally its reset values. The returned ParameterReading
 * carries the naming choice and device instance for the caller.
 */
#include "core/image/read_parameters.hpp"

#include <string_view>

#include "core/comm/object_naming.hpp"
#include "core/comm/pargen.hpp"
#include "core/comm/pargen_defaults.hpp"
#include "core/comm/pargen_schema.hpp"

namespace gw::update {

namespace {

namespace param = parameter_block;
namespace el = pargen_schema;

void put_octets(ParameterRecord& r, const Field& field, const AddressBytes& o) {
    // The length comes from o.size() and not from a terminator, so an octet of zero is still
    // copied as a byte.
    r.put_bytes(field, std::string_view(reinterpret_cast<const char*>(o.data()), o.size()));
}

void put_device_name(ParameterRecord& r, const ParGenReader& pargen, std::string_view element,
                     std::string_view fallback) {
    // image_text cuts the name to the field's size in one-byte characters before it is stored.
    r.put_bytes(param::DeviceName, image_text(pargen.text_or(element, fallback), param::DeviceName.size));
}

} // namespace

ParameterReading ReadParameters(ParameterRecord& r, const ParGenReader& pargen, bool esp32_copy) {
    const auto& defaults = pargen_defaults::image;
    ParameterReading out;
    // These three are written before the document check, so a missing ParGen.xml still gets them.
    // Fixed54 and Fixed56 repeat their reset values, while Fixed59 changes from zero to 32.
    r.put(param::Fixed59, 32);
    r.put(param::Fixed54, 10001);
    r.put(param::Fixed56, 10001);
    // Without a document the reading keeps its defaults: document false, object_limit false and
    // device_instance 1.
    if (!pargen.exists()) return out;
    out.document = true;

    const int type = pargen.bacnet_type();
    const ObjectNaming naming = object_naming(pargen);
    out.object_limit = naming.long_names;
    out.device_instance = naming.device_instance;

    const AddressBytes ip = pargen.octets(el::BACnet_IP, defaults.BACnet_IP);
    const AddressBytes mask = pargen.octets(el::BACnet_SM, defaults.BACnet_SM);
    // When BACnet_EN_GAT is not "1", the gateway is gateway_off rather than the BACnet_GAT octets.
    const AddressBytes gate = gateway(pargen, el::BACnet_GAT, el::BACnet_EN_GAT, defaults.BACnet_GAT);
    put_octets(r, param::IpAddress, ip);
    put_octets(r, param::SubnetMask, mask);
    put_octets(r, param::Gateway, gate);
    // The ESP32 fields are filled before the MS/TP branch can overwrite the main address fields,
    // so they keep the BACnet/IP addresses even for an MS/TP type.
    if (esp32_copy) {
        put_octets(r, param::Esp32IpAddress, ip);
        put_octets(r, param::Esp32SubnetMask, mask);
        put_octets(r, param::Esp32Gateway, gate);
    }

    // At most one of the two branches runs, and any other type gets only the address and M-Bus
    // fields.
    if (type == TypeBACnetIP) {
        r.put(param::BacnetPort, pargen.number_or(el::BACnet_PORT, defaults.BACnet_PORT));
        put_device_name(r, pargen, el::BACnet_NAME_STA, defaults.BACnet_NAME_STA);
        r.put(param::DeviceInstance, pargen.number_or(el::BACnet_DEV_IDE, defaults.BACnet_DEV_IDE));
        // Only bit 0 of Flags is set, and the other bits keep their value; nothing here clears the
        // bit when BBMD is off.
        if (pargen.flag(el::BACnet_EN_BBMD)) r.put(param::Flags, r.get(param::Flags) | 1);
    } else if (type == TypeMSTP || type == TypeMSTPEth2) {
        // The stored list index becomes bit/s, for example index 4 gives 19200, and the same value
        // goes to both baud fields.
        const std::uint32_t baud =
            mstp_baud_bps(pargen.number_or(el::BACnet_Ser_Baudrate, defaults.BACnet_Ser_Baudrate));
        r.put(param::MsTpBaud, baud);
        r.put(param::MsTpBaudAgain, baud);
        const std::int64_t parity = pargen.number_or(el::BACnet_Ser_Parity, defaults.BACnet_Ser_Parity);
        // The same parity value is written to both parity fields.
        r.put(param::MsTpParity, parity);
        r.put(param::MsTpParityLow, parity);
        // Byte 0 of this byte list is set to 8, the same value reset gives it.
        r.put_byte(param::Fixed532To539, 0, 8);
        r.put(param::MsTpMac, pargen.number_or(el::BACnet_Ser_ID, defaults.BACnet_Ser_ID));
        r.put(param::MsTpMaxMaster,
              pargen.number_or(el::BACnet_Ser_Max_Master, defaults.BACnet_Ser_Max_Master));
        r.put(param::MsTpMaxInfoFrames,
              pargen.number_or(el::BACnet_Ser_Max_Info_Frames, defaults.BACnet_Ser_Max_Info_Frames));
        r.put(param::MsTpDeviceInstance,
              pargen.number_or(el::BACnet_Ser_DEV_IDE, defaults.BACnet_Ser_DEV_IDE));
        r.put(param::MsTpNetwork, pargen.number_or(el::BACnet_Ser_Network, defaults.BACnet_Ser_Network));
        put_device_name(r, pargen, el::BACnet_Ser_NAME_STA, defaults.BACnet_Ser_NAME_STA);
        // The converter's second Ethernet interface takes the address fields.
        put_octets(r, param::IpAddress, pargen.octets(el::Eth2_IP, defaults.Eth2_IP));
        put_octets(r, param::SubnetMask, pargen.octets(el::Eth2_SM, defaults.Eth2_SM));
        // The second interface's gateway follows Eth2_EN_GAT the same way the BACnet gateway
        // follows BACnet_EN_GAT.
        put_octets(r, param::Gateway, gateway(pargen, el::Eth2_GAT, el::Eth2_EN_GAT, defaults.Eth2_GAT));
    }

    // The meter list index becomes bit/s, for example index 0 gives 300.
    r.put(param::MBusBaud, meter_baud_bps(pargen.number_or(el::Meter_Baud, defaults.Meter_Baud)));
    r.put(param::MBusParity, pargen.number_or(el::Meter_Par, defaults.Meter_Par));
    // Whenever a document exists, Fixed529 changes from its reset value 1 to 0.
    r.put(param::Fixed529, 0);
    // Byte 3 of the same list is set to 8 for every type, alongside byte 0 in the MS/TP branch.
    r.put_byte(param::Fixed532To539, 3, 8);
    std::uint32_t c_field = pargen.flag(el::Enable_Use_Fix_C_Field) ? 0x80 : 0;
    // Bit 7 comes from the enable flag and the low bits from the value. Enabled with value 0 gives
    // 0x80 + 0x5B = 0xDB, and disabled with any non-zero value gives 0x7B.
    c_field += pargen.number_or(el::Use_Fix_C_Field_Value, defaults.Use_Fix_C_Field_Value) == 0 ? 0x5B : 0x7B;
    r.put(param::FixCField, c_field);
    r.put(param::MBusExtensionTimeout,
          pargen.number_or(el::Meter_Extention_TimeOut, defaults.Meter_Extention_TimeOut));
    // The flag is stored as 1 or 0.
    r.put(param::Reset24H, pargen.flag(el::Reset_24H) ? 1 : 0);
    return out;
}

} // namespace gw::update
