#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gw::scan {

// How a decoded value is shown: a number (ValueStr is its text), a date/time text, or characters.
enum class ValueKind : std::uint8_t { Number, DateTime, Text };

// One data record of a slave's reply. The window keeps its own tree nodes beside these records.
// The numbers come first, ordered so that they leave no padding: a scan holds thousands of records.
struct DecodedValue {
    // Every member has its initialiser; an empty constructor keeps value-initialisation (as in
    // emplace_back()) from zeroing the whole record first.
    DecodedValue() {}

    std::uint8_t dimension = 0; // data field code: DIF bits 0..3
    std::uint8_t VIF = 0;
    std::int16_t function_fild = 0; // DIF bits 4..5
    std::int16_t device = 0;        // subunit
    std::int16_t type_data = -1;    // index in the "Type of Data" list, -1 for none
    std::int32_t tarif = 0;         // up to 20 bits with ten DIFEs
    std::int32_t nbyte = 0;         // data bytes of the record
    std::int64_t storage_number = 0;
    std::int32_t Type_Data_Vife = 0; // index in the "VIFE" list, 0 for none
    bool Is_BCD = false;
    ValueKind value_kind = ValueKind::Number;

    std::string VIFE;      // "$XX " per VIFE byte
    std::string DIF;       // "$XX"
    std::string DIFE;      // "$XX " per DIFE byte
    std::string totdati;   // data bytes as hex, transmission order
    std::string VIF_ASCII; // plain-text unit, characters reversed
    std::string ValueStr;
    // A static label of the decoder's tables, or the characters that Desc_Type_Data_Owner holds when
    // VIFEs appended suffixes to the label (copies of the variable share them).
    std::string_view Desc_Type_Data;
    std::shared_ptr<const char[]> Desc_Type_Data_Owner;
    // Views of the decoder's static tables, valid for the life of the program.
    std::string_view FunctionFieldStr;
    std::string_view DataFieldStr;

    // The decoded value after scaling; meaningful when value_kind is Number.
    long double value = 0;
};

// One slave found by a scan, with the variables of every telegram read from it.
struct ScannedMeter {
    std::int16_t Primary_Addresss = 0; // A field of the first telegram
    std::string Secondary_Addresss;    // identification number as hex text
    std::int32_t Manufacture = 0;
    std::int32_t Version = 0;
    std::int32_t Medium = 0;
    std::int32_t Status = 0;
    std::string descManufacture;
    std::vector<DecodedValue> List_Var;
};

// The slaves of a scan in order of discovery (the list the Scan & Decode window shows).
using ScannedMeterList = std::vector<ScannedMeter>;

} // namespace gw::scan
