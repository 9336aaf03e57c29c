/*
 * Lays out the legacy MS/TP image as named byte ranges: a 12-byte header of three 4-byte offsets,
 * and a 66-byte trailer holding serial settings, node and object counts and the device name. Each
 * Fields list is checked at compile time against its Size.
 */
#pragma once

#include <array>
#include <cstddef>

#include "core/image/field_table.hpp"

// The header and the trailer of the legacy MS/TP image (bank1.bin for MS/TP); offsets in the file.
namespace gw::update {

namespace mstp_header {
inline constexpr Field NodeTableOffset{"Node_Table_Offset", 0, 4};
inline constexpr Field ObjectRecordsOffset{"Object_Records_Offset", 4, 4};
inline constexpr Field TrailerOffset{"Trailer_Offset", 8, 4};
inline constexpr std::size_t Size = 12;
inline constexpr std::array Fields = {NodeTableOffset, ObjectRecordsOffset, TrailerOffset};
// The three offsets fill bytes 0-3, 4-7 and 8-11 with no gap, so Size is exactly 3 × 4.
static_assert(fields_in_order(Fields, Size, true));
} // namespace mstp_header

namespace mstp_trailer {
inline constexpr Field SecondEthernet{"New_K310", 0, 1};
inline constexpr Field BacnetBaud{"BACnet_Ser_Baudrate", 1, 1};
inline constexpr Field BacnetParity{"BACnet_Ser_Parity", 2, 1};
inline constexpr Field MacAddress{"BACnet_Ser_ID", 3, 1};
inline constexpr Field MeterBaud{"Meter_Baud", 4, 1};
inline constexpr Field MeterParity{"Meter_Par", 5, 1};
// The only 2-byte field among the leading settings; it covers bytes 6-7, so NodeCount starts at 8.
inline constexpr Field RequestDelay{"Meter_Req_Delay", 6, 2};
inline constexpr Field NodeCount{"Nodes", 8, 1};
inline constexpr Field NodeStateErrorCode{"Meter_NS_Error_Code", 9, 1};
inline constexpr Field AnalogInputCount{"Analog_Input_Objects", 10, 4};
inline constexpr Field DateTimeCount{"DateTime_Objects", 30, 4}; // after 16 zero bytes
inline constexpr Field PositiveIntegerCount{"Positive_Integer_Objects", 34, 4};
inline constexpr Field StringCount{"String_Objects", 38, 4};
inline constexpr Field DeviceName{"Device_Name", 42, 16, FieldKind::Text};
// Repeats the MAC address of byte 3, but is 4 bytes wide here.
inline constexpr Field MacAddressAgain{"BACnet_Ser_ID_2", 58, 4};
inline constexpr Field ObjectCount{"Total_Objects", 62, 4};
inline constexpr std::size_t Size = 66;
inline constexpr std::array Fields = {
    SecondEthernet, BacnetBaud, BacnetParity,       MacAddress,       MeterBaud,     MeterParity,
    RequestDelay,   NodeCount,  NodeStateErrorCode, AnalogInputCount, DateTimeCount, PositiveIntegerCount,
    StringCount,    DeviceName, MacAddressAgain,    ObjectCount};
static_assert(fields_in_order(Fields, Size));
// 62 + 4 = 66. Moving or resizing ObjectCount, or changing Size, fails the build.
static_assert(ObjectCount.end() == Size);
} // namespace mstp_trailer

} // namespace gw::update
