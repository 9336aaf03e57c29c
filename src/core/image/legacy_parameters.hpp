#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/image/image_layout.hpp"
#include "core/image/object_table.hpp"
#include "core/image/pargen_values.hpp"

namespace gw::update {

// Offsets of the legacy BACnet/IP parameter block (the first 2,048 bytes of bank1.bin).
namespace legacy {
inline constexpr std::size_t IpAddress = 40;
inline constexpr std::size_t SubnetMask = 44;
inline constexpr std::size_t Gateway = 48;
inline constexpr std::size_t MBusBaud = 60;
inline constexpr std::size_t MBusParity = 66;
inline constexpr std::size_t DeviceName = 80;
inline constexpr std::size_t DeviceNameSize = 16;
inline constexpr std::size_t BacnetPort = 104;
inline constexpr std::size_t AnalogInputCount = 132;
inline constexpr std::size_t DateTimeCount = 152;
inline constexpr std::size_t PositiveIntegerCount = 156;
inline constexpr std::size_t StringCount = 160;
inline constexpr std::size_t DeviceInstance = 168;
inline constexpr std::size_t CommandCount = 296;
} // namespace legacy

using LegacyBlock = std::array<std::uint8_t, layout::ParameterBlockSize>;

// Resets the legacy values and reads ParGen.xml into them. Returns the object-limit flag when the
// document exists.
std::optional<bool> ReadLegacyParameters(LegacyBlock& block, const ParGenReader& pargen);

// Stores the object counts and the checksum.
void WriteLegacyBlock(LegacyBlock& block, const ObjectCounts& counts);

// M-Bus parity code of the legacy block.
std::uint8_t legacy_parity_code(std::int64_t meter_par);

} // namespace gw::update
