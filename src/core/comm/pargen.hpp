#pragma once

#include <array>
#include <string>
#include <string_view>

namespace gw {

// The BACnet variants of the "Type" list.
inline constexpr int TypeBACnetIP = 0;
inline constexpr int TypeMSTP = 1;
inline constexpr int TypeMSTPEth2 = 2; // MS/TP with a second Ethernet interface, updated over Ethernet

// The fixed lists whose zero-based positions the index elements store.
inline constexpr std::array<std::string_view, 3> BACnetTypeList{"BACnet/IP", "BACnet MS/TP",
                                                                "BACnet MS/TP (NEW K310)"};
// 76800 comes last, after 115200: the stored positions depend on it.
inline constexpr std::array<std::string_view, 9> BACnetBaudList{"1200",  "2400",  "4800",   "9600", "19200",
                                                                "38400", "57600", "115200", "76800"};
inline constexpr std::array<std::string_view, 3> ParityList{"NONE", "ODD", "EVEN"};
inline constexpr std::array<std::string_view, 8> MeterBaudList{"300",  "600",  "1200",  "2400",
                                                               "4800", "9600", "19200", "38400"};
inline constexpr std::array<std::string_view, 2> FixCFieldList{"0x5X", "0x7X"};

using Octets = std::array<std::string, 4>;

// The communication parameters as the Set Communication window holds them: entry fields as typed,
// check boxes as flags, lists as positions. A default-constructed value is a new configuration's.
struct ParGen {
    // BACnet/IP
    Octets BACnet_IP{"192", "168", "0", "5"};
    Octets BACnet_SM{"255", "255", "255", "0"};
    Octets BACnet_GAT{"192", "168", "0", "1"};
    bool BACnet_EN_GAT = false;
    std::string BACnet_PORT = "47808";
    std::string BACnet_NAME_STA = "devicename1";
    std::string BACnet_DEV_IDE = "1";
    bool BACnet_Desc_Chars_Limit = false; // the box of the BACnet/IP group
    bool BACnet_EN_BBMD = false;
    bool BACnet_EN_FDR = false;

    int BACnet_Type = TypeBACnetIP;

    // BACnet MS/TP
    int BACnet_Ser_Baudrate = 3; // 9600
    int BACnet_Ser_Parity = 0;   // NONE
    std::string BACnet_Ser_ID = "0";
    std::string BACnet_Ser_NAME_STA = "devicename1";
    std::string BACnet_Ser_Max_Master = "1";
    std::string BACnet_Ser_Max_Info_Frames = "1";
    std::string BACnet_Ser_DEV_IDE = "1";
    std::string BACnet_Ser_Network = "1";
    bool BACnet_Ser_Desc_Chars_Limit = false; // the box of the MS/TP group

    // Second Ethernet interface (MS/TP with Ethernet only)
    Octets Eth2_IP{"192", "168", "0", "10"};
    Octets Eth2_SM{"255", "255", "255", "0"};
    Octets Eth2_GAT{"192", "168", "0", "1"};
    bool Eth2_EN_GAT = false;

    // M-Bus
    int Meter_Baud = 0; // 300
    int Meter_Par = 2;  // EVEN
    std::string Meter_Req_Delay = "100";
    std::string Meter_NS_Error_Code = "0";
    bool Enable_Use_Fix_C_Field = false;
    int Use_Fix_C_Field_Value = 0;
    std::string Meter_Extention_TimeOut = "0";
    bool Reset_24H = false;

    bool operator==(const ParGen&) const = default;
};

} // namespace gw
