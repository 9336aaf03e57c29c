#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/image/byte_writer.hpp"
#include "core/image/image_buffer.hpp"
#include "core/image/image_layout.hpp"
#include "core/image/node_lists.hpp"
#include "core/image/pargen_values.hpp"

namespace gw::update {

using WirelessDeviceTable = std::array<std::uint8_t, layout::WirelessDeviceTableSize>;

// Writes node table, variable table and unit strings of `count` nodes starting at node `first` of
// `lists`, the node table lying at address `table_address`. Returns the address after the unit strings.
std::uint64_t write_mbus_records(ByteWriter& out, const ImageMeterLists& lists, std::size_t first,
                                 std::size_t count, std::uint64_t table_address);

// The wired M-Bus section for section base `base` into `mbus`: header, records, and the trailer when
// ParGen.xml exists (`line`).
void build_wired_section(ImageBuffer& mbus, const ImageMeterLists& lists, std::uint32_t base,
                         const std::optional<MBusLine>& line);

// The wireless area (records only, addresses from the start of the area) into `wireless`.
void build_wireless_area(ImageBuffer& wireless, const ImageMeterLists& lists);

// One record per wireless node; the caller has checked that they fit.
void fill_wireless_devices(WirelessDeviceTable& table, const ImageMeterLists& lists);

// The legacy form at offset 2048 of bank1.bin: 9-byte header, records, short trailer; addresses are
// offsets in the file.
void build_legacy_section(ImageBuffer& mbus, const ImageMeterLists& lists,
                          const std::optional<MBusLine>& line);

} // namespace gw::update
