#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/image/byte_writer.hpp"
#include "core/image/image_layout.hpp"

namespace gw::update {

// Offsets of the named fields of the parameter record (K310 and ESP32 blocks).
namespace param {
inline constexpr std::size_t MsTpBaud = 8;
inline constexpr std::size_t MsTpParity = 12;
inline constexpr std::size_t IpAddress = 40;
inline constexpr std::size_t SubnetMask = 44;
inline constexpr std::size_t Gateway = 48;
inline constexpr std::size_t BacnetPort = 76;
inline constexpr std::size_t MsTpBaudAgain = 496;
inline constexpr std::size_t MBusBaud = 508;
inline constexpr std::size_t MsTpParityLow = 520;
inline constexpr std::size_t MBusParity = 523;
inline constexpr std::size_t WirelessDeviceCount = 564;
inline constexpr std::size_t Reset24H = 594;
inline constexpr std::size_t WirelessTableAddress = 596;
inline constexpr std::size_t DeviceInstance = 636;
inline constexpr std::size_t AnalogInputCount = 640;
inline constexpr std::size_t DateTimeCount = 660;
inline constexpr std::size_t PositiveIntegerCount = 664;
inline constexpr std::size_t StringCount = 668;
inline constexpr std::size_t CommandCount = 684;
inline constexpr std::size_t MsTpDeviceInstance = 712;
inline constexpr std::size_t MsTpMac = 716;
inline constexpr std::size_t MsTpMaxMaster = 717;
inline constexpr std::size_t MsTpMaxInfoFrames = 718;
inline constexpr std::size_t MsTpNetwork = 720;
inline constexpr std::size_t FixCField = 728;
inline constexpr std::size_t MBusExtensionTimeout = 872;
inline constexpr std::size_t Esp32ObjectTable = 1392;
inline constexpr std::size_t Esp32MBusSection = 1396;
inline constexpr std::size_t Esp32IpAddress = 1628;
inline constexpr std::size_t Esp32SubnetMask = 1632;
inline constexpr std::size_t Esp32Gateway = 1636;
inline constexpr std::size_t Flags = 1724;
inline constexpr std::size_t BdtAddress = 1744;
inline constexpr std::size_t DeviceName = 1788;
inline constexpr std::size_t DeviceNameSize = 32;
} // namespace param

// The 1,820-byte parameter record: the fields of the parameter block, in block order.
class ParameterRecord {
public:
    ParameterRecord() { reset(); }

    // The reset values; every other byte zero.
    void reset();

    void put(std::size_t offset, unsigned width, std::uint64_t v) { put_le(bytes_, offset, width, v); }
    std::uint64_t get(std::size_t offset, unsigned width) const { return get_le(bytes_, offset, width); }
    // Copies `data` into a field of `size` bytes, cut to fit, the rest zero.
    void put_bytes(std::size_t offset, std::size_t size, std::string_view data);

    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, layout::ParameterRecordSize> bytes_{};
};

// Appends the 2,048-byte parameter block: the record, zero bytes, the checksum.
void write_parameter_block(ByteWriter& out, const ParameterRecord& record);

} // namespace gw::update
