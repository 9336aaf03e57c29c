#pragma once

#include <string>

namespace gw::test {

// M_Bus.xml of a site of `meters` meters as the window writes it, with what a table must carry through
// or keep as it stands: radio meters with their keys, attributes of other products, a variable with
// content, numbers written otherwise ("0x10", " 7"), codes beyond the window's lists, two enabled meters
// sharing an address, a meter without variables, descriptions holding separators, quotes, line breaks
// and accents.
inline std::string generated_network(int meters) {
    std::string x = "<M-Bus_Network>";
    for (int i = 0; i < meters; ++i) {
        const bool secondary = i % 2 == 1;
        const bool by_position = i % 13 == 0;
        std::string desc = "Meter " + std::to_string(i + 1);
        if (i % 9 == 4) desc += "; hall, &quot;B&quot;&#10;floor 2 \xC3\xA4";
        if (i % 17 == 5)
            desc = "=HYPERLINK(&quot;x&quot;) " + std::to_string(i); // not a formula in a spreadsheet
        if (i % 17 == 6) desc = "'" + desc;
        const std::string primary =
            i == 8 ? "6" : (i % 7 == 0 ? "0x" + std::to_string(10 + i % 5) : std::to_string(i % 250));
        x += "<Nodo Enable_Node=\"1\" ID_Primary=\"" + primary + "\" ID_Secondary=\"" +
             std::to_string(10000000 + i) + "\" Descrizione=\"" + desc +
             "\" Send_SND_NKE=\"0\" Reset_App=\"0\" Node_State=\"" + std::to_string(i % 2) +
             "\" Ident_Num=\"1\" BCDtoINT_IN=\"0\" Swap_IN=\"0\" Node_ID_Type=\"" + (secondary ? "1" : "0") +
             "\" Var_List_Type=\"" + (by_position ? "1" : "0") + "\" Cut_After=\"" + std::to_string(i % 250) +
             "\" NS_VarType=\"0\" IN_VarType=\"0\"";
        if (i % 10 == 3)
            x += " MBus_Type=\"0\" wMBus_ManID=\"11309\" wMBus_Add=\"" + std::to_string(20000000 + i) +
                 "\" wMBus_Ver=\"1\" wMBus_DevType=\"7\" wMBus_En_Key=\"1\" wMBus_Key_1=\"171\" "
                 "wMBus_Key_16=\"205\"";
        if (i % 11 == 0) x += " Vendor_Tag=\"x;y\"";
        if (i == 100) {
            x += "/>";
            continue;
        }
        x += ">";
        for (int v = 0; v < 8; ++v) {
            const int type = (i == 17 && v == 2) ? 30 : (v * 3) % 22;
            const int vife = type == 19 ? (i == 18 ? 140 : 39) : 0;
            x += std::string("<Variabile Enable=\"") + (v == 5 ? "0" : "1") + "\" Desc=\"" +
                 (v == 7 ? std::string() : desc + " value " + std::to_string(v + 1)) + "\" Type=\"" +
                 std::to_string(type) + "\" Fun_Field=\"" + std::to_string(v % 4) + "\" Dim=\"" +
                 std::to_string(v == 6 ? 7 : v % 7) + "\" Unit=\"" + std::to_string(v % 11) +
                 "\" StoNumber=\"" + (v == 1 ? "4294967295" : "0") + "\" Tariff=\"" +
                 (v == 2 ? "1048575" : "0") + "\" VIFE=\"" + std::to_string(vife) +
                 "\" BCDtoINT=\"0\" VIF_ASCII=\"" + (type == 21 ? (i % 5 == 0 ? "+kWh" : "kWh") : "") +
                 "\" Length=\"" + (v == 6 ? "12" : "0") + "\" Position=\"" +
                 (i % 7 == 1 && v == 0 ? " 7" : std::to_string(v + 1)) + "\" BACnet_EngUnits=\"" +
                 std::to_string((i * 7 + v) % 240) + "\" BACnet_DataType=\"" +
                 (by_position && v == 6 ? "3" : "0") + "\" Post_Operation=\"" +
                 (v == 0 && type < 19 ? "3" : "0") + "\"";
            if (i % 6 == 2) x += " ModReg=\"" + std::to_string(40001 + i * 8 + v) + "\"";
            x += (i == 42 && v == 3) ? "><!--kept--></Variabile>" : "/>";
        }
        x += "</Nodo>";
    }
    x += "</M-Bus_Network><!--SW_VERSION = 1.612-->";
    return x;
}

} // namespace gw::test
