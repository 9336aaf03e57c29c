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
    return LibraryJson{{"dimension", v.data_field},
                       {"function_fild", v.function_field},
                       {"storage_number", v.storage_number},
                       {"tarif", v.tariff},
                       {"device", v.subunit},
                       {"type_data", v.type_of_data},
                       {"nbyte", v.data_length},
                       {"VIF", v.vif},
                       {"VIFE", v.vife_text},
                       {"DIF", v.dif_text},
                       {"DIFE", v.dife_text},
                       {"totdati", v.data_hex},
                       {"VIF_ASCII", v.vif_ascii},
                       {"Type_Data_Vife", v.vife_type},
                       {"Desc_Type_Data", v.type_text},
                       {"ValueStr", v.value_text},
                       {"FunctionFieldStr", v.function_field_text},
                       {"DataFieldStr", v.data_field_text},
                       {"Is_BCD", v.is_bcd},
                       {"value", value}};
}

// A decoded telegram: the slave and its variables; `complete` is false when more data follows.
inline LibraryJson library_json(const scan::ScannedMeter& s, bool complete) {
    LibraryJson vars = LibraryJson::array();
    for (const auto& v : s.values)
        vars.push_back(library_json(v));
    return LibraryJson{{"valid", true},
                       {"complete", complete},
                       {"slave",
                        {{"Primary_Addresss", s.primary_address},
                         {"Secondary_Addresss", s.secondary_address},
                         {"Manufacture", s.manufacturer},
                         {"Version", s.version},
                         {"Medium", s.medium},
                         {"Status", s.status},
                         {"descManufacture", s.manufacturer_text}}},
                       {"variables", std::move(vars)}};
}

} // namespace gw::test
