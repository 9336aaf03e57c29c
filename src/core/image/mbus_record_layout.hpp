#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/image/field_table.hpp"

// The records of the M-Bus sections: section headers, node and variable records, the line trailer, and
// the wireless device records.
namespace gw::update {

// The wired section of the K310 and ESP32 images; its addresses count from the section base.
namespace section_header {
inline constexpr std::uint8_t Mark = 0x20;
inline constexpr Field Header{"Header", 0, 1, FieldKind::Hex};
inline constexpr Field NodeTableAddress{"Node_Table_Address", 1, 4, FieldKind::Hex};
inline constexpr Field TrailerAddress{"Trailer_Address", 5, 4, FieldKind::Hex};
inline constexpr std::size_t Size = 13; // four zero bytes end it
inline constexpr std::array Fields = {Header, NodeTableAddress, TrailerAddress};
static_assert(fields_in_order(Fields, Size));
} // namespace section_header

// The legacy section at offset 2048 of bank1.bin; its addresses are offsets in the file.
namespace legacy_section_header {
inline constexpr Field Header = section_header::Header;
inline constexpr Field NodeTableOffset{"Node_Table_Offset", 1, 4};
inline constexpr Field TrailerOffset{"Trailer_Offset", 5, 4};
inline constexpr std::size_t Size = 9;
inline constexpr std::array Fields = {Header, NodeTableOffset, TrailerOffset};
static_assert(fields_in_order(Fields, Size, true));
} // namespace legacy_section_header

namespace node_record {
inline constexpr Field IdType{"ID_Type", 0, 1};
inline constexpr Field Id{"ID", 1, 4, FieldKind::BigEndian};
inline constexpr Field VariableCount{"Variables", 5, 2};
inline constexpr Field FirstVariableAddress{"Add", 7, 4, FieldKind::Hex};
inline constexpr Field SendSndNke{"SND_NKE", 11, 1};
inline constexpr Field ResetApplication{"Reset_App", 12, 1};
inline constexpr Field NodeState{"Node_State", 13, 1, FieldKind::Hex};
inline constexpr Field NodeStateOffset{"Add_NS", 14, 2};
inline constexpr Field IdentificationNumber{"Ident_Num", 16, 1, FieldKind::Hex};
inline constexpr Field IdentificationNumberOffset{"Add_IN", 17, 2};
inline constexpr Field IdentificationBcdToInt{"BCDtoINT_IN", 19, 1};
inline constexpr Field SwapIdentification{"Swap_IN", 20, 1};
inline constexpr Field VariableListKind{"Var_Type", 21, 1};
inline constexpr Field CutAfter{"Cut_After", 22, 1};
inline constexpr std::size_t Size = 23;
inline constexpr std::array Fields = {IdType,
                                      Id,
                                      VariableCount,
                                      FirstVariableAddress,
                                      SendSndNke,
                                      ResetApplication,
                                      NodeState,
                                      NodeStateOffset,
                                      IdentificationNumber,
                                      IdentificationNumberOffset,
                                      IdentificationBcdToInt,
                                      SwapIdentification,
                                      VariableListKind,
                                      CutAfter};
static_assert(fields_in_order(Fields, Size, true));
} // namespace node_record

namespace variable_record {
inline constexpr Field TypeOfData{"Type_Of_Data", 0, 1};
inline constexpr Field FunctionField{"Function_Field", 1, 1};
inline constexpr Field DataFieldCode{"Data_Field", 2, 1};
inline constexpr Field ValueOffset{"Value_Offset", 3, 2};
inline constexpr Field Unit{"Unita", 5, 1};
inline constexpr Field StorageNumber{"Storage_Num", 6, 4};
inline constexpr Field Tariff{"Tarif", 10, 4};
inline constexpr Field Vife{"VIFE", 14, 1};
inline constexpr Field BcdToInt{"BCDtoINT", 15, 1};
inline constexpr Field Length{"Length", 16, 1};
inline constexpr Field UnitTextLength{"Len_VIF_ASCII", 17, 1};
inline constexpr Field UnitTextAddress{"Address_VIF_ASCII", 18, 4, FieldKind::Hex};
inline constexpr Field Position{"Position", 22, 1};
inline constexpr Field PostOperation{"Post_Ope", 23, 1};
inline constexpr std::size_t Size = 24;
inline constexpr std::array Fields = {TypeOfData,     FunctionField,   DataFieldCode, ValueOffset,  Unit,
                                      StorageNumber,  Tariff,          Vife,          BcdToInt,     Length,
                                      UnitTextLength, UnitTextAddress, Position,      PostOperation};
static_assert(fields_in_order(Fields, Size, true));
// The unit string a variable's record points at, shown with the record.
inline constexpr std::string_view UnitTextName = "VIF_ASCII";
} // namespace variable_record

// The M-Bus line after the records of the wired section; the legacy section's ends after the node count.
namespace line_trailer {
inline constexpr Field MeterBaud{"Meter_Baud", 0, 1};
inline constexpr Field MeterParity{"Meter_Par", 1, 1};
inline constexpr Field RequestDelay{"Meter_Req_Delay", 2, 2};
inline constexpr Field NodeStateErrorCode{"Meter_NS_Error_Code", 4, 1};
inline constexpr Field NodeCount{"Nodes", 5, 1};
inline constexpr Field RequestDelay32{"Meter_Req_Delay_32", 6, 4};
inline constexpr std::size_t Size = 10;
inline constexpr std::size_t LegacySize = NodeCount.end();
inline constexpr std::array Fields = {MeterBaud,          MeterParity, RequestDelay,
                                      NodeStateErrorCode, NodeCount,   RequestDelay32};
static_assert(fields_in_order(Fields, Size, true));
static_assert(fields_within(Fields, LegacySize).back().end() == LegacySize);
} // namespace line_trailer

namespace wireless_device_record {
inline constexpr Field Manufacturer{"ManID", 0, 2};
inline constexpr Field Address{"Add", 2, 4};
inline constexpr Field Version{"Ver", 6, 1};
inline constexpr Field DeviceType{"DevType", 7, 1};
inline constexpr Field Key{"Key", 8, 16, FieldKind::ByteList};
inline constexpr Field KeyEnabled{"En_Key", 24, 1};
inline constexpr std::size_t Size = 32; // seven zero bytes end it
inline constexpr std::array Fields = {Manufacturer, Address, Version, DeviceType, Key, KeyEnabled};
static_assert(fields_in_order(Fields, Size));
} // namespace wireless_device_record

// The two forms of an M-Bus section: the header's fields, and how much of the line trailer follows the
// records.
struct MBusSectionLayout {
    std::span<const Field> header;
    Field node_table;
    Field trailer;
    std::size_t header_size = 0;
    std::size_t trailer_size = 0;
};
inline constexpr MBusSectionLayout WiredSection{section_header::Fields, section_header::NodeTableAddress,
                                                section_header::TrailerAddress, section_header::Size,
                                                line_trailer::Size};
inline constexpr MBusSectionLayout LegacySection{
    legacy_section_header::Fields, legacy_section_header::NodeTableOffset,
    legacy_section_header::TrailerOffset, legacy_section_header::Size, line_trailer::LegacySize};

} // namespace gw::update
