/*
 * Names every element of ParGen.xml in one place, so each step that reads or writes the document
 * looks up the same strings. octet_element builds an address's four element names from its stem.
 */
#pragma once

#include <string>
#include <string_view>

namespace gw::pargen_schema {

// ParGen.xml: root "Par_Gen", one element per value, its text the value. The constants carry the
// elements' own names.
inline constexpr std::string_view root = "Par_Gen";

// Addresses are four elements each, <stem>1 to <stem>4, one octet each.
inline constexpr std::string_view BACnet_IP = "BACnet_IP";
inline constexpr std::string_view BACnet_SM = "BACnet_SM";
inline constexpr std::string_view BACnet_GAT = "BACnet_GAT";
inline constexpr std::string_view Eth2_IP = "Eth2_IP";
inline constexpr std::string_view Eth2_SM = "Eth2_SM";
inline constexpr std::string_view Eth2_GAT = "Eth2_GAT";

// The element of octet `index` (0 to 3) of an address.
inline std::string octet_element(std::string_view stem, int index) {
    // Appends one digit: index 0 gives "BACnet_IP1" and index 3 gives "BACnet_IP4". The index must
    // stay within 0 to 3 for the suffix to be a digit from 1 to 4.
    return std::string(stem) + char('1' + index);
}

inline constexpr std::string_view BACnet_EN_GAT = "BACnet_EN_GAT";
inline constexpr std::string_view BACnet_PORT = "BACnet_PORT";
inline constexpr std::string_view BACnet_NAME_STA = "BACnet_NAME_STA";
inline constexpr std::string_view BACnet_DEV_IDE = "BACnet_DEV_IDE";
// One element serves both description-length boxes. The writer places it once, in the BACnet/IP or
// the MS/TP group according to the variant.
inline constexpr std::string_view BACnet_Desc_Chars_Limit = "BACnet_Desc_Chars_Limit";
inline constexpr std::string_view BACnet_EN_BBMD = "BACnet_EN_BBMD";
inline constexpr std::string_view BACnet_EN_FDR = "BACnet_EN_FDR";
// Holds a zero-based position in BACnetTypeList, compared with TypeBACnetIP, TypeMSTP and
// TypeMSTPEth2.
inline constexpr std::string_view BACnet_Type = "BACnet_Type";
// Holds a position in BACnetBaudList, not a rate; position 8 is 76800.
inline constexpr std::string_view BACnet_Ser_Baudrate = "BACnet_Ser_Baudrate";
inline constexpr std::string_view BACnet_Ser_Parity = "BACnet_Ser_Parity";
inline constexpr std::string_view BACnet_Ser_ID = "BACnet_Ser_ID";
inline constexpr std::string_view BACnet_Ser_NAME_STA = "BACnet_Ser_NAME_STA";
inline constexpr std::string_view BACnet_Ser_Max_Master = "BACnet_Ser_Max_Master";
inline constexpr std::string_view BACnet_Ser_Max_Info_Frames = "BACnet_Ser_Max_Info_Frames";
inline constexpr std::string_view BACnet_Ser_DEV_IDE = "BACnet_Ser_DEV_IDE";
inline constexpr std::string_view BACnet_Ser_Network = "BACnet_Ser_Network";
inline constexpr std::string_view Eth2_EN_GAT = "Eth2_EN_GAT";
inline constexpr std::string_view Meter_Baud = "Meter_Baud";
inline constexpr std::string_view Meter_Par = "Meter_Par";
inline constexpr std::string_view Meter_Req_Delay = "Meter_Req_Delay";
inline constexpr std::string_view Meter_NS_Error_Code = "Meter_NS_Error_Code";
inline constexpr std::string_view Enable_Use_Fix_C_Field = "Enable_Use_Fix_C_Field";
inline constexpr std::string_view Use_Fix_C_Field_Value = "Use_Fix_C_Field_Value";
// Lookups match this exact spelling, so the constant must keep it to find the element in existing
// documents.
inline constexpr std::string_view Meter_Extention_TimeOut = "Meter_Extention_TimeOut";
inline constexpr std::string_view Reset_24H = "Reset_24H";

} // namespace gw::pargen_schema
