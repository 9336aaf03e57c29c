#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/decoder/mbus_records.hpp"

namespace gw::scan {

// Offsets in a reply telegram (a long frame that passed the frame check).
inline constexpr std::size_t offset_a_field = 5;
inline constexpr std::size_t offset_identification = 7;
inline constexpr std::size_t offset_manufacturer = 11;
inline constexpr std::size_t offset_version = 13;
inline constexpr std::size_t offset_medium = 14;
inline constexpr std::size_t offset_status = 16;
inline constexpr std::size_t offset_records = 19;

struct TelegramResult {
    std::size_t slave_index = 0; // the slave in the list that received the variables
    bool last_telegram = true;   // false when the slave announced more data (DIF 0x1F)
};

// Decodes one reply telegram. The first telegram of a slave appends a new slave, filled from the fixed
// header, to `slaves`; a later one appends its variables to the slave of the previous call, the last
// of the list (or starts a new slave when the list is empty). Never reads outside `telegram`.
TelegramResult decode_slave_telegram(ScannedMeterList& slaves, std::span<const std::uint8_t> telegram,
                                     bool first_of_slave, std::string_view decimal_separator = ".");

// Upper-case hexadecimal with at least two digits and no further zero padding.
std::string identification_text(std::uint32_t identification);

} // namespace gw::scan
