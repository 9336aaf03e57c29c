#pragma once

// The decode document's telegram element as the JSON library builds it: the reference the streaming
// writer must equal byte for byte (fuzzing) and the floor it is measured against (benchmark).

#include <nlohmann/json.hpp>

#include "core/decoder/mbus_records.hpp"

namespace gw::test {

using LibraryJson = nlohmann::ordered_json;

inline LibraryJson library_json(const scan::DecodedValue& v) {
    LibraryJson value = nullptr;
    if (v.value_kind == scan::ValueKind::Number) value = static_cast<double>(v.value);
    return LibraryJson{{"dimension", v.dimension},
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

// A decoded telegram: the slave and its variables; `complete` is false when more data follows.
inline LibraryJson library_json(const scan::ScannedMeter& s, bool complete) {
    LibraryJson vars = LibraryJson::array();
    for (const auto& v : s.List_Var)
        vars.push_back(library_json(v));
    return LibraryJson{{"valid", true},
                       {"complete", complete},
                       {"slave",
                        {{"Primary_Addresss", s.Primary_Addresss},
                         {"Secondary_Addresss", s.Secondary_Addresss},
                         {"Manufacture", s.Manufacture},
                         {"Version", s.Version},
                         {"Medium", s.Medium},
                         {"Status", s.Status},
                         {"descManufacture", s.descManufacture}}},
                       {"variables", std::move(vars)}};
}

} // namespace gw::test
