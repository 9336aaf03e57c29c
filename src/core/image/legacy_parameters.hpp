#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/image/image_layout.hpp"
#include "core/image/object_table.hpp"
#include "core/image/parameter_block_layout.hpp"
#include "core/image/pargen_values.hpp"

namespace gw::update {

using LegacyBlock = std::array<std::uint8_t, layout::ParameterBlockSize>;

// Resets the legacy values and reads ParGen.xml into them. Returns the object-limit flag when the
// document exists.
std::optional<bool> ReadLegacyParameters(LegacyBlock& block, const ParGenReader& pargen);

// Stores the object counts and the checksum.
void WriteLegacyBlock(LegacyBlock& block, const ObjectCounts& counts);

// M-Bus parity code of the legacy block.
std::uint8_t legacy_parity_code(std::int64_t meter_par);

} // namespace gw::update
