/*
 * Turns a ParGen into text that names every field, one field per line, as name=[value]. PrintTo in
 * the header hands this text to the test framework, so a failed equality check shows both sides
 * field by field. Flags print as 1 or 0 and indices in decimal. Each four-part address prints as
 * its parts joined by dots.
 */
#include "pargen_print.hpp"

namespace gw {

std::string describe(const ParGen& p) {
    std::string out;
    // Every entry begins with a line break and an indent, so the dump starts on a fresh line after
    // the framework's own text and the brackets make empty or space-padded values visible.
    auto add = [&](const char* name, const std::string& v) {
        out += std::string("\n  ") + name + "=[" + v + "]";
    };
    auto flag = [&](const char* name, bool v) { add(name, v ? "1" : "0"); };
    auto index = [&](const char* name, int v) { add(name, std::to_string(v)); };
    auto octets = [&](const char* name, const Octets& o) {
        add(name, o[0] + "." + o[1] + "." + o[2] + "." + o[3]);
    };
    // The order is fixed, so the expected and actual dumps line up and the first differing line
    // names the field.
    octets("BACnet_IP", p.BACnet_IP);
    octets("BACnet_SM", p.BACnet_SM);
    octets("BACnet_GAT", p.BACnet_GAT);
    flag("BACnet_EN_GAT", p.BACnet_EN_GAT);
    add("BACnet_PORT", p.BACnet_PORT);
    add("BACnet_NAME_STA", p.BACnet_NAME_STA);
    add("BACnet_DEV_IDE", p.BACnet_DEV_IDE);
    flag("BACnet_Desc_Chars_Limit", p.BACnet_Desc_Chars_Limit);
    flag("BACnet_EN_BBMD", p.BACnet_EN_BBMD);
    flag("BACnet_EN_FDR", p.BACnet_EN_FDR);
    index("BACnet_Type", p.BACnet_Type);
    index("BACnet_Ser_Baudrate", p.BACnet_Ser_Baudrate);
    index("BACnet_Ser_Parity", p.BACnet_Ser_Parity);
    add("BACnet_Ser_ID", p.BACnet_Ser_ID);
    add("BACnet_Ser_NAME_STA", p.BACnet_Ser_NAME_STA);
    add("BACnet_Ser_Max_Master", p.BACnet_Ser_Max_Master);
    add("BACnet_Ser_Max_Info_Frames", p.BACnet_Ser_Max_Info_Frames);
    add("BACnet_Ser_DEV_IDE", p.BACnet_Ser_DEV_IDE);
    add("BACnet_Ser_Network", p.BACnet_Ser_Network);
    flag("BACnet_Ser_Desc_Chars_Limit", p.BACnet_Ser_Desc_Chars_Limit);
    octets("Eth2_IP", p.Eth2_IP);
    octets("Eth2_SM", p.Eth2_SM);
    octets("Eth2_GAT", p.Eth2_GAT);
    flag("Eth2_EN_GAT", p.Eth2_EN_GAT);
    index("Meter_Baud", p.Meter_Baud);
    index("Meter_Par", p.Meter_Par);
    add("Meter_Req_Delay", p.Meter_Req_Delay);
    add("Meter_NS_Error_Code", p.Meter_NS_Error_Code);
    flag("Enable_Use_Fix_C_Field", p.Enable_Use_Fix_C_Field);
    index("Use_Fix_C_Field_Value", p.Use_Fix_C_Field_Value);
    add("Meter_Extention_TimeOut", p.Meter_Extention_TimeOut);
    flag("Reset_24H", p.Reset_24H);
    return out;
}

} // namespace gw
