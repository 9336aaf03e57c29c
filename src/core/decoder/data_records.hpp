#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/decoder/mbus_records.hpp"

namespace gw::scan {

// Limits of one record; a record beyond them ends the record list.
inline constexpr std::size_t max_difes = 10;
inline constexpr std::size_t max_vifes_per_record = 10;
inline constexpr std::size_t max_plain_text_unit = 192;

// Decodes the variable data records of a reply (the bytes from the first record up to the last byte
// before the checksum) and appends one variable per record to `vars`. Returns false when a DIF 0x1F
// announced more data in a further telegram, true otherwise.
//
// A record whose DIF is 0x2F (idle filler) or 0x8F..0xFF with data field 15 is skipped: the filler as
// one byte, the others with their DIFEs, VIF, plain-text unit and VIFEs (they carry no data).
// The list ends, keeping the records before, at manufacturer-specific data (DIF 0x0F, 0x1F), at the
// special functions 0x3F..0x7F, at a selection for readout, at VIF 0x7E/0xFE, and at any record that
// claims more bytes than remain, has more than 10 DIFEs or VIFEs, a plain-text unit longer than 192
// characters, or a reserved LVAR (0xFB..0xFF). Nothing outside `data` is ever read.
bool decode_data_records(std::vector<DecodedValue>& vars, std::span<const std::uint8_t> data,
                         std::string_view decimal_separator);

} // namespace gw::scan
