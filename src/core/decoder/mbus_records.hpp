#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gw::scan {

// How a decoded value is shown: a number (value_text is its text), a date/time text, or characters.
enum class ValueKind : std::uint8_t { Number, DateTime, Text };

// One data record of a meter's reply. The window keeps its own tree nodes beside these records.
// The decoder's JSON writes these fields under the keys the CLI has always used ("ValueStr",
// "function_fild"...), spelled in result_json.cpp.
// The numbers come first, ordered so that they leave no padding: a scan holds thousands of records.
struct DecodedValue {
    // Every member has its initialiser; an empty constructor keeps value-initialisation (as in
    // emplace_back()) from zeroing the whole record first.
    DecodedValue() {}

    std::uint8_t data_field = 0; // data field code: DIF bits 0..3
    std::uint8_t vif = 0;
    std::int16_t function_field = 0; // DIF bits 4..5
    std::int16_t subunit = 0;        // DIFE subunit bits
    std::int16_t type_of_data = -1;  // index in the "Type of Data" list, -1 for none
    std::int32_t tariff = 0;         // up to 20 bits with ten DIFEs
    std::int32_t data_length = 0;    // data bytes of the record
    std::int64_t storage_number = 0;
    std::int32_t vife_type = 0; // index in the "VIFE" list, 0 for none
    bool is_bcd = false;
    ValueKind value_kind = ValueKind::Number;

    std::string vife_text; // "$XX " per VIFE byte
    std::string dif_text;  // "$XX"
    std::string dife_text; // "$XX " per DIFE byte
    std::string data_hex;  // data bytes as hex, transmission order
    std::string vif_ascii; // plain-text unit, characters reversed
    std::string value_text;
    // A static label of the decoder's tables, or the characters that type_text_owner holds when
    // VIFEs appended suffixes to the label (copies of the variable share them).
    std::string_view type_text;
    std::shared_ptr<const char[]> type_text_owner;
    // Views of the decoder's static tables, valid for the life of the program.
    std::string_view function_field_text;
    std::string_view data_field_text;

    // The decoded value after scaling; meaningful when value_kind is Number.
    long double value = 0;
};

// One meter found by a scan, with the values of every telegram read from it.
struct ScannedMeter {
    std::int16_t primary_address = 0; // A field of the first telegram
    std::string secondary_address;    // identification number as hex text
    std::int32_t manufacturer = 0;
    std::int32_t version = 0;
    std::int32_t medium = 0;
    std::int32_t status = 0;
    std::string manufacturer_text;
    std::vector<DecodedValue> values;
};

// The meters of a scan in order of discovery (the list the Scan & Decode window shows).
using ScannedMeterList = std::vector<ScannedMeter>;

} // namespace gw::scan
