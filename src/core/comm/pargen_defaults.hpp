#pragma once

#include <cstdint>
#include <string_view>

#include "core/comm/pargen.hpp"
#include "core/comm/pargen_reader.hpp"

// What each step takes for an element of ParGen.xml that is missing or not a number, one row per step, the
// fields named after the elements (pargen_schema.hpp). A flag is off unless its text is exactly "1", in every
// step. The steps differ on purpose: a document written by the window holds every element, so these
// values matter only for hand-made documents, and each is what that step has always done with one.
namespace gw::pargen_defaults {

// The window's: a new configuration, ParGen{} (pargen.hpp). The scan reads the M-Bus line of a document
// through the window's reading, and so takes these too.
inline const ParGen window{};

// The image builder's: the parameter record of the K310 and ESP32 images, the legacy BACnet/IP block and
// the trailers of the M-Bus sections.
struct Image {
    AddressBytes BACnet_IP{192, 168, 0, 5};
    AddressBytes BACnet_SM{255, 255, 255, 0};
    AddressBytes BACnet_GAT{192, 168, 0, 1};
    AddressBytes gateway_off{255, 255, 255, 255}; // any gateway whose EN_GAT is not "1"
    std::int64_t BACnet_PORT = 47808;
    std::string_view BACnet_NAME_STA = "devicename1";
    std::int64_t BACnet_DEV_IDE = 1;
    std::int64_t BACnet_Ser_Baudrate = 0; // 1200 bit/s; the window's is 3, 9600
    std::int64_t BACnet_Ser_Parity = 0;
    std::int64_t BACnet_Ser_ID = 0;
    std::int64_t BACnet_Ser_Max_Master = 1;
    std::int64_t BACnet_Ser_Max_Info_Frames = 1;
    std::int64_t BACnet_Ser_DEV_IDE = 0; // the window's is 1
    std::int64_t BACnet_Ser_Network = 1;
    std::string_view BACnet_Ser_NAME_STA = "devicename1";
    AddressBytes Eth2_IP{192, 168, 0, 5}; // the window's is 192.168.0.10
    AddressBytes Eth2_SM{255, 255, 255, 0};
    AddressBytes Eth2_GAT{192, 168, 0, 1};
    std::int64_t Meter_Baud = 0; // 300 bit/s
    std::int64_t Meter_Par = 2;  // even
    std::int64_t Meter_Req_Delay = 100;
    std::int64_t Meter_NS_Error_Code = 255; // the window's is 0
    std::int64_t Use_Fix_C_Field_Value = 0;
    std::int64_t Meter_Extention_TimeOut = 0;
    // The device instance the command objects are named after, without a document or for a BACnet_Type
    // that is neither BACnet/IP nor MS/TP.
    std::int32_t device_instance = 1;
};
inline constexpr Image image{};

// The legacy MS/TP image's trailer, where it differs from the rest of the image.
struct MsTpTrailer {
    std::int64_t BACnet_Ser_Baudrate = 3;    // the list position as stored: 9600 bit/s
    std::int64_t BACnet_Ser_ID_repeated = 1; // the second copy of the MAC address, at the end
};
inline constexpr MsTpTrailer mstp_trailer{};

// The EDE export's: the device instance text its keynames start with. The device number its device rows
// are named after and the length of object names are the image's, so that the file names the device's
// own objects.
struct Ede {
    std::string_view device_instance_text = "";
};
inline constexpr Ede ede{};

// The scan's without a configuration: the line it starts from, in its own terms. With a document it takes
// the window's reading of Meter_Baud and Meter_Par.
struct ScanLine {
    std::int32_t baud = 2400;
    int parity_code = 2; // as Meter_Par numbers it: 0 none, 1 odd, 2 even
};
inline constexpr ScanLine scan_line{};

// Every step but the window (the images, the EDE export, the updater hand-off) takes the BACnet variant
// from ParGenReader::bacnet_type: no document, a missing element or a text that is no number fitting an
// int give this.
inline constexpr int bacnet_type = TypeBACnetIP;

} // namespace gw::pargen_defaults
