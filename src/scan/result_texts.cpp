#include "scan/result_texts.hpp"

#include <string_view>

#include "scan/hex_text.hpp"

namespace gw::scan {

using std::to_string;

namespace {

std::string concat(std::string_view head, std::string_view text) {
    std::string out;
    out.reserve(head.size() + text.size());
    out.append(head).append(text);
    return out;
}

} // namespace

std::string slave_line(const TSlave_MBus& s) {
    return "Primary Address = " + to_string(s.Primary_Addresss) + " - " +
           "Secondary Address = " + s.Secondary_Addresss + " - " + "Manufacturer = " + s.descManufacture +
           "(" + to_string(s.Manufacture) + ") - " + "Version = " + to_string(s.Version) + " - " +
           "Type = " + to_string(s.Medium);
}

std::string variable_description(const TVariable_MBus& v) {
    return concat(v.Desc_Type_Data, " (U") + to_string(v.device) + "S" + to_string(v.storage_number) + "T" +
           to_string(v.tarif) + ")";
}

std::string variable_line(const TVariable_MBus& v) {
    return "Value = " + v.ValueStr + " - " + "Type = " + variable_description(v);
}

std::array<std::string, 12> variable_details(const TVariable_MBus& v) {
    std::string vif = "VIF = $";
    append_hex(vif, v.VIF);
    return {
        "Storage Number = " + to_string(v.storage_number),
        "Tariff = " + to_string(v.tarif),
        "Unit = " + to_string(v.device),
        concat("Data Field = ", v.DataFieldStr),
        concat("Function Field = ", v.FunctionFieldStr),
        concat("Type = ", v.Desc_Type_Data),
        "Value = " + v.ValueStr,
        "DIF = " + v.DIF,
        std::move(vif),
        "DIFE = " + v.DIFE,
        "VIFE = " + v.VIFE,
        "DATA = $" + v.totdati,
    };
}

} // namespace gw::scan
