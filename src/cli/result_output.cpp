#include "cli/result_output.hpp"

#include <cmath>

#include "scan/result_texts.hpp"

namespace gw::cli {

Json slave_json(const scan::TSlave_MBus& s) {
    return Json{{"Primary_Addresss", s.Primary_Addresss},
                {"Secondary_Addresss", s.Secondary_Addresss},
                {"Manufacture", s.Manufacture},
                {"Version", s.Version},
                {"Medium", s.Medium},
                {"Status", s.Status},
                {"descManufacture", s.descManufacture}};
}

Json variable_json(const scan::TVariable_MBus& v) {
    Json value = nullptr;
    if (v.value_kind == scan::ValueKind::Number && std::isfinite(v.value))
        value = static_cast<double>(v.value);
    return Json{{"dimension", v.dimension},
                {"function_fild", v.function_fild},
                {"storage_number", v.storage_number},
                {"tarif", v.tarif},
                {"device", v.device},
                {"type_data", v.type_data},
                {"nbyte", v.nbyte},
                {"VIF", v.VIF},
                {"VIFE", v.VIFE},
                {"DIF", v.DIF},
                {"DIFE", v.DIFE},
                {"totdati", v.totdati},
                {"VIF_ASCII", v.VIF_ASCII},
                {"Type_Data_Vife", v.Type_Data_Vife},
                {"Desc_Type_Data", v.Desc_Type_Data},
                {"ValueStr", v.ValueStr},
                {"FunctionFieldStr", v.FunctionFieldStr},
                {"DataFieldStr", v.DataFieldStr},
                {"Is_BCD", v.Is_BCD},
                {"value", value}};
}

void print_slave_tree(std::ostream& out, const scan::TSlave_MBus& s) {
    out << scan::slave_line(s) << "\n";
    for (const auto& v : s.List_Var) {
        out << "  " << scan::variable_line(v) << "\n";
        for (const auto& detail : scan::variable_details(v))
            out << "    " << detail << "\n";
    }
}

} // namespace gw::cli
