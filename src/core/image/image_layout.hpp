#pragma once

#include <cstddef>
#include <cstdint>

#include "core/image/bdt_entry_layout.hpp"
#include "core/image/mbus_record_layout.hpp"

// Sizes, offsets and flash addresses of the bank files. Every image is little-endian unless a field
// says otherwise; the records' fields are in the *_layout.hpp tables.
namespace gw::update::layout {

// Working buffers of the builder.
inline constexpr std::size_t MBusBufferSize = 0x30001;     // legacy / M-Bus buffer: bank1.bin at the end
inline constexpr std::size_t WirelessBufferSize = 0x30001; // wireless area; bank2.bin at the end
inline constexpr std::size_t K310BufferSize = 0x300000;
inline constexpr std::size_t Esp32BufferSize = 0x20000;

// The parameter blocks of the K310, the ESP32 and the legacy BACnet/IP images.
inline constexpr std::size_t ParameterBlockSize = 2048;

// Object table and name area.
inline constexpr std::size_t MaxObjectRecords = 2048;
inline constexpr std::size_t LimitedObjectRecords = 1024; // names of up to 32 characters
inline constexpr std::size_t NameAreaSize = 0x8800;
inline constexpr std::size_t ShortNameLength = 16;
inline constexpr std::size_t LongNameLength = 32;
inline constexpr std::uint32_t CommandObjects = 4;

// Sections of the K310 image (bank3.bin) and their padded sizes.
inline constexpr std::size_t ObjectSectionSize = 0x10800;
inline constexpr std::size_t WirelessAreaSize = 0x7C00;
inline constexpr std::size_t WirelessDevices = 32;
inline constexpr std::size_t WirelessDeviceTableSize = WirelessDevices * wireless_device_record::Size;
inline constexpr std::size_t MBusSectionSize = 0xF780;
inline constexpr std::size_t BdtEntries = 10;
inline constexpr std::size_t BdtTableSize = BdtEntries * bdt_entry::Size;

inline constexpr std::size_t K310ObjectsOffset = 0x00000;
inline constexpr std::size_t K310WirelessAreaOffset = 0x10800;
inline constexpr std::size_t K310WirelessTableOffset = 0x18400;
inline constexpr std::size_t K310ParameterOffset = 0x18800;
inline constexpr std::size_t K310MBusOffset = 0x19000;
inline constexpr std::size_t K310BdtOffset = 0x28780;
inline constexpr std::size_t K310ImageSize = 0x287F8; // 165,880

inline constexpr std::size_t Esp32MBusOffset = 0x10800;
inline constexpr std::size_t Esp32BdtOffset = 0x1FF80;
inline constexpr std::size_t Esp32DataSize = 0x1FFF8; // 131,064

// Addresses as the converter sees them.
inline constexpr std::uint32_t K310ObjectTableBase = 0x4F800;
inline constexpr std::uint32_t K310MBusBase = 0x8800; // section at flash 0x68800, addresses from 0x60000
inline constexpr std::uint32_t K310WirelessTableAddress = 0x67C00;
inline constexpr std::uint32_t K310BdtAddress = 0x77F80;
inline constexpr std::uint32_t Esp32ObjectTableBase = 0x310000;
inline constexpr std::uint32_t Esp32MBusBase = 0x320800;
inline constexpr std::uint32_t Esp32BdtAddress = 0x32FF80;
inline constexpr std::uint32_t LegacyObjectTableBase = 0x60000; // bank2.bin
inline constexpr std::uint32_t LegacyMsTpNameBase = 0x124000;   // names of the legacy MS/TP image

// M-Bus sections.
inline constexpr std::size_t LegacyMBusOffset = 2048; // in bank1.bin, after the legacy block
inline constexpr std::size_t MaxMBusNodes = 255;      // the trailers count the nodes in one byte

} // namespace gw::update::layout
