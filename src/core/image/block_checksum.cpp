/*
 * Sums a parameter block's bytes before its BlockChecksum field, then stores that sum in the field
 * or compares it with the field.
 */
#include "core/image/block_checksum.hpp"

#include "core/image/parameter_block_layout.hpp"

namespace gw::update {

std::uint32_t block_checksum(std::span<const std::uint8_t, layout::ParameterBlockSize> block) {
    std::uint32_t sum = 0;
    // The sum stops at the field's offset, so the stored checksum never feeds its own sum. At most
    // 2,044 × 255 = 521,220, so it never wraps.
    for (std::size_t i = 0; i < BlockChecksum.offset; ++i)
        sum += block[i];
    return sum;
}

void seal_block(std::span<std::uint8_t, layout::ParameterBlockSize> block) {
    put_field(block, BlockChecksum, block_checksum(block));
}

bool checksum_holds(std::span<const std::uint8_t, layout::ParameterBlockSize> block) {
    return get_field(block, BlockChecksum) == block_checksum(block);
}

} // namespace gw::update
