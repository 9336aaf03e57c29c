#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace gw::scan {

// The bytes a selection carries after the identification number: the manufacturer (low byte, high
// byte), the version and the medium, each -1 for the wildcard 0xFF. Meters that share an identification
// number are told apart by these.
using DeviceMask = std::array<std::int32_t, 4>;

inline constexpr DeviceMask any_device{-1, -1, -1, -1};
inline constexpr int last_device_level = 3;
// 0xFF is the wildcard: no byte value beyond 0xFE can be selected on its own.
inline constexpr std::int32_t last_device_byte = 0xFE;

// Whether a reply telegram's manufacturer, version and medium have the bytes of the mask.
bool matches_device(std::span<const std::uint8_t> telegram, const DeviceMask& mask);

} // namespace gw::scan
