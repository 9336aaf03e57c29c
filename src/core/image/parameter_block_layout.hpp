/*
 * Names the fields of two 2048-byte parameter blocks, each field given by offset and width.
 * parameter_block is the newer block; legacy_block is the BACnet/IP block at the start of
 * bank1.bin. Both end with BlockChecksum at bytes 2044-2047. The Fields lists are checked at
 * compile time against layout::ParameterBlockSize. The newer block's record is pinned to end where
 * DeviceName ends.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/image/field_table.hpp"
#include "core/image/image_layout.hpp"

// The two 2,048-byte parameter blocks: the K310 and ESP32 block, and the legacy BACnet/IP block at the
// start of bank1.bin. Every byte not named is zero; both end with the same checksum.
namespace gw::update {

// The byte values of bytes 0-2043 summed in 32 bits.
inline constexpr Field BlockChecksum{"Checksum", 2044, 4, FieldKind::Hex};

namespace parameter_block {
inline constexpr Field Fixed0{"Fixed_0", 0, 4};
inline constexpr Field Fixed4{"Fixed_4", 4, 4};
// The baud rate also appears at 496. The parity appears twice as well: 4 bytes here and one byte
// at 520.
inline constexpr Field MsTpBaud{"MSTP_Baudrate", 8, 4};
inline constexpr Field MsTpParity{"MSTP_Parity", 12, 4};
// The address, mask and gateway fill bytes 40-51, and fixed fields follow from 52 to 63.
inline constexpr Field IpAddress{"IP_Address", 40, 4, FieldKind::Ip};
inline constexpr Field SubnetMask{"Subnet_Mask", 44, 4, FieldKind::Ip};
inline constexpr Field Gateway{"Gateway", 48, 4, FieldKind::Ip};
inline constexpr Field Fixed52{"Fixed_52", 52, 2};
inline constexpr Field Fixed54{"Fixed_54", 54, 2};
inline constexpr Field Fixed56{"Fixed_56", 56, 2};
inline constexpr Field Fixed58{"Fixed_58", 58, 1};
inline constexpr Field Fixed59{"Fixed_59", 59, 1};
inline constexpr Field Fixed60{"Fixed_60", 60, 4};
inline constexpr Field BacnetPort{"BACnet_Port", 76, 2};
inline constexpr Field MsTpBaudAgain{"MSTP_Baudrate_2", 496, 4};
// M-Bus baud rate and parity sit at 508 and 523, well apart from the MS/TP settings at the start
// of the block.
inline constexpr Field MBusBaud{"MBus_Baudrate", 508, 4};
inline constexpr Field MsTpParityLow{"MSTP_Parity_Low", 520, 1};
inline constexpr Field MBusParity{"MBus_Parity", 523, 1};
inline constexpr Field Fixed529{"Fixed_529", 529, 1};
// Multi-byte fixed runs are ByteList fields: 532-539 here and 559-562 below.
inline constexpr Field Fixed532To539{"Fixed_532_539", 532, 8, FieldKind::ByteList};
inline constexpr Field Fixed559To562{"Fixed_559_562", 559, 4, FieldKind::ByteList};
inline constexpr Field WirelessDeviceCount{"Wireless_Devices", 564, 1};
inline constexpr Field Fixed570{"Fixed_570", 570, 1, FieldKind::Hex};
inline constexpr Field Fixed590{"Fixed_590", 590, 1};
inline constexpr Field Reset24H{"Reset_24H", 594, 1};
inline constexpr Field WirelessTableAddress{"Wireless_Table_Address", 596, 4, FieldKind::Hex};
inline constexpr Field DeviceInstance{"Device_Instance", 636, 4};
// The group counts sit at 640 and 660-671, with the command count at 684. The unnamed bytes
// 644-659 and 672-683 stay zero.
inline constexpr Field AnalogInputCount{"Analog_Input_Objects", 640, 4};
inline constexpr Field DateTimeCount{"DateTime_Objects", 660, 4};
inline constexpr Field PositiveIntegerCount{"Positive_Integer_Objects", 664, 4};
inline constexpr Field StringCount{"String_Objects", 668, 4};
inline constexpr Field CommandCount{"Command_Objects", 684, 4};
inline constexpr Field MsTpDeviceInstance{"MSTP_Device_Instance", 712, 4};
inline constexpr Field MsTpMac{"MSTP_MAC_Address", 716, 1};
inline constexpr Field MsTpMaxMaster{"MSTP_Max_Master", 717, 1};
inline constexpr Field MsTpMaxInfoFrames{"MSTP_Max_Info_Frames", 718, 1};
inline constexpr Field MsTpNetwork{"MSTP_Network", 720, 2};
inline constexpr Field FixCField{"Fix_C_Field", 728, 4, FieldKind::Hex};
inline constexpr Field MBusExtensionTimeout{"MBus_Extension_Timeout", 872, 4};
// Both addresses are Hex fields that locate areas of the image.
inline constexpr Field Esp32ObjectTable{"ESP32_Object_Table_Address", 1392, 4, FieldKind::Hex};
inline constexpr Field Esp32MBusSection{"ESP32_MBus_Section_Address", 1396, 4, FieldKind::Hex};
// A second set of IP settings, at 1628-1639, apart from those at 40-51.
inline constexpr Field Esp32IpAddress{"ESP32_IP_Address", 1628, 4, FieldKind::Ip};
inline constexpr Field Esp32SubnetMask{"ESP32_Subnet_Mask", 1632, 4, FieldKind::Ip};
inline constexpr Field Esp32Gateway{"ESP32_Gateway", 1636, 4, FieldKind::Ip};
inline constexpr Field Flags{"Flags", 1724, 4, FieldKind::Hex}; // bit 0: BBMD
inline constexpr Field BdtAddress{"BDT_Address", 1744, 4, FieldKind::Hex};
inline constexpr Field DeviceName{"Device_Name", 1788, 32, FieldKind::Text};

// The parameter record is the block up to the end of the last field before the checksum.
inline constexpr std::size_t RecordSize = 1820;

// clang-format off
inline constexpr std::array Fields = {
    Fixed0, Fixed4, MsTpBaud, MsTpParity, IpAddress, SubnetMask, Gateway, Fixed52, Fixed54, Fixed56,
    Fixed58, Fixed59, Fixed60, BacnetPort, MsTpBaudAgain, MBusBaud, MsTpParityLow, MBusParity, Fixed529,
    Fixed532To539, Fixed559To562, WirelessDeviceCount, Fixed570, Fixed590, Reset24H, WirelessTableAddress,
    DeviceInstance, AnalogInputCount, DateTimeCount, PositiveIntegerCount, StringCount, CommandCount,
    MsTpDeviceInstance, MsTpMac, MsTpMaxMaster, MsTpMaxInfoFrames, MsTpNetwork, FixCField,
    MBusExtensionTimeout, Esp32ObjectTable, Esp32MBusSection, Esp32IpAddress, Esp32SubnetMask, Esp32Gateway,
    Flags, BdtAddress, DeviceName, BlockChecksum,
};
// clang-format on
static_assert(fields_in_order(Fields, layout::ParameterBlockSize));
// 1788 + 32 = 1820. Moving or resizing DeviceName breaks the build unless RecordSize follows.
// Bytes 1820-2043 lie outside the record but within the checksum.
static_assert(DeviceName.end() == RecordSize);
} // namespace parameter_block

// The legacy block shares its first fields with the K310 block.
namespace legacy_block {
// The shared fields copy the parameter_block definitions, so changing one of those moves the
// legacy field with it.
inline constexpr Field Fixed0 = parameter_block::Fixed0;
inline constexpr std::uint32_t Mark = 250000; // in Fixed_0: bank1.bin in this form, not the MS/TP image
inline constexpr Field Fixed12{"Fixed_12", 12, 4};
inline constexpr Field Fixed16{"Fixed_16", 16, 2};
inline constexpr Field IpAddress = parameter_block::IpAddress;
inline constexpr Field SubnetMask = parameter_block::SubnetMask;
inline constexpr Field Gateway = parameter_block::Gateway;
inline constexpr Field Fixed52 = parameter_block::Fixed52;
inline constexpr Field Fixed54 = parameter_block::Fixed54;
inline constexpr Field Fixed56 = parameter_block::Fixed56;
// Defined on its own because here it is 2 bytes wide, not one as in the newer block.
inline constexpr Field Fixed58{"Fixed_58", 58, 2};
// In this block the baud rate is at 60, and the parity is a 2-byte code at 66.
inline constexpr Field MBusBaud{"MBus_Baudrate", 60, 4};
inline constexpr Field Fixed64{"Fixed_64", 64, 2};
inline constexpr Field MBusParityCode{"MBus_Parity_Code", 66, 2};
// 16 bytes here, against 32 in the newer block.
inline constexpr Field DeviceName{"Device_Name", 80, 16, FieldKind::Text};
inline constexpr Field Fixed96{"Fixed_96", 96, 1, FieldKind::Hex};
inline constexpr Field BacnetPort{"BACnet_Port", 104, 2};
inline constexpr Field AnalogInputCount{"Analog_Input_Objects", 132, 4};
inline constexpr Field DateTimeCount{"DateTime_Objects", 152, 4};
inline constexpr Field PositiveIntegerCount{"Positive_Integer_Objects", 156, 4};
inline constexpr Field StringCount{"String_Objects", 160, 4};
inline constexpr Field DeviceInstance{"Device_Instance", 168, 4};
// The command count lies at 296, far from the group counts at 132-163.
inline constexpr Field CommandCount{"Command_Objects", 296, 4};
inline constexpr Field Fixed333{"Fixed_333", 333, 1};
inline constexpr Field Fixed334{"Fixed_334", 334, 1};
inline constexpr Field Fixed336{"Fixed_336", 336, 2};
inline constexpr Field Fixed616{"Fixed_616", 616, 4, FieldKind::Hex};

// clang-format off
inline constexpr std::array Fields = {
    Fixed0, Fixed12, Fixed16, IpAddress, SubnetMask, Gateway, Fixed52, Fixed54, Fixed56, Fixed58, MBusBaud,
    Fixed64, MBusParityCode, DeviceName, Fixed96, BacnetPort, AnalogInputCount, DateTimeCount,
    PositiveIntegerCount, StringCount, DeviceInstance, CommandCount, Fixed333, Fixed334, Fixed336, Fixed616,
    BlockChecksum,
};
// clang-format on
static_assert(fields_in_order(Fields, layout::ParameterBlockSize));
} // namespace legacy_block

} // namespace gw::update
