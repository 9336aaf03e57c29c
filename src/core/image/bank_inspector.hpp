#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gw::update {

// What a bank file holds, field by field, for support work. Offsets are offsets in the file.
struct InspectField {
    std::string name;
    std::size_t offset = 0;
    std::size_t size = 0;
    std::variant<std::uint64_t, std::string> value; // numbers, or text (addresses, names, byte lists)
    bool hex = false;                               // a number best read in hexadecimal
};

struct InspectRecord {
    std::string label; // "node 1", "variable 1.2", "object 0", ...
    std::size_t offset = 0;
    std::vector<InspectField> fields;
};

struct InspectSection {
    std::string name;
    std::size_t offset = 0;
    std::size_t size = 0;
    std::vector<InspectField> fields;
    std::vector<InspectRecord> records;
    std::optional<bool> checksum_holds; // parameter blocks
};

struct BankInspection {
    std::string file;
    std::string kind;
    std::size_t size = 0;
    std::vector<InspectSection> sections;
    std::vector<std::string> problems; // a checksum that does not hold, addresses that lead nowhere, ...
};

struct InspectOutcome {
    std::optional<BankInspection> bank;
    std::string error; // when the file is not recognised at all
};

// No bank file is larger: bank1.bin at its largest (the legacy buffer); every other bank has a fixed,
// smaller size. Inputs beyond it are refused before they are read.
inline constexpr std::size_t MaxBankFileBytes = 0x30001;

// Recognises the bank by its file name (bank1.bin as BACnet/IP or MS/TP by its content) and reads every
// field it knows. Any content is safe: reads never leave the file, and loops are bounded by its size.
InspectOutcome inspect_bank(std::string_view file_name, std::span<const std::uint8_t> bytes);

// The inspection as text, one field or record per line.
std::string format_inspection(const BankInspection& bank);

} // namespace gw::update
