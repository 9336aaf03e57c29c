#pragma once

#include <cstdint>
#include <span>

#include "core/image/image_layout.hpp"

namespace gw::update {

// The checksum of a 2,048-byte parameter block: the byte values of bytes 0-2043 summed in 32 bits.
std::uint32_t block_checksum(std::span<const std::uint8_t, layout::ParameterBlockSize> block);

// Stores the checksum little-endian in bytes 2044-2047.
void seal_block(std::span<std::uint8_t, layout::ParameterBlockSize> block);

// Whether bytes 2044-2047 hold the checksum of the rest.
bool checksum_holds(std::span<const std::uint8_t, layout::ParameterBlockSize> block);

} // namespace gw::update
