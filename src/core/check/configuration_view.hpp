#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/check/configuration.hpp"
#include "core/common/result.hpp"

namespace gw {

namespace update {
struct BankInspection;
}

// A configuration as `gatewright-cli diff` compares it: named settings, meters with their variables, BDT
// rows, each value as a text. Two views of one kind compare field by field; a documents' view and a
// device's view do not (their fields differ), so a comparison with a bank file takes both sides as the
// device sees them.
struct ViewField {
    std::string name;
    std::string value;
    bool operator==(const ViewField&) const = default;
};
using ViewFields = std::vector<ViewField>;

struct ViewVariable {
    std::string label; // the description, or "variable N.M" in a device's view
    ViewFields fields;
};

struct ViewMeter {
    std::string address;                         // "primary 5", "secondary 12345678", "wireless 12345678"
    std::optional<std::uint64_t> identification; // the identification number, where one is known
    std::string label;                           // the description, or "node N" in a device's view
    ViewFields fields;
    std::vector<ViewVariable> variables;
};

struct ConfigurationView {
    ViewFields settings; // the line, BACnet and device settings
    std::vector<ViewMeter> meters;
    std::vector<ViewFields> bdt_rows;
};

// The documents as the windows hold them: every communication parameter, every node and variable
// attribute, each enabled value's BACnet object (kind, name, instance as the EDE file numbers them, units),
// the stored BDT rows.
ConfigurationView document_view(const Configuration& configuration);

// What a K310 image (bank3.bin) holds, read through the bank inspector: the parameter block and the M-Bus
// line's settings, each wired and wireless node with its variables and their objects, the BDT entries.
// Fails, naming the file, for another kind of bank.
Loaded<ConfigurationView> device_view(const update::BankInspection& bank3);

// The configuration's own bank3.bin, built in memory as Update Device builds it (nothing is written) and
// read likewise; fails with the build's refusal.
Loaded<ConfigurationView> device_view(const Configuration& configuration);

// A bank file read from disk.
Loaded<ConfigurationView> device_view(const std::filesystem::path& bank_file);

} // namespace gw
