#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.hpp"
#include "core/decoder/mbus_records.hpp"

namespace gw::scan {

// The check box of a slave's node in the result tree.
enum class NodeCheck : std::uint8_t { Checked, Unchecked, Mixed };

// The result tree's check boxes for one slave. A slave or variable without an entry had no tree node
// and is saved enabled.
struct SlaveChecks {
    std::optional<NodeCheck> slave;
    std::vector<bool> variables;
};

// The options of the Scan & Decode window as they stand when saving.
struct WiredSaveOptions {
    int Node_ID_Type = 0; // 0 "Primary Address", 1 "Secondary Address"
    bool Send_SND_NKE = false;
    bool Reset_App = false;
    std::optional<std::int64_t> Cut_After = 3; // the "Cut After" field; nothing when it is not a number
    bool Check_BCD_to_Int = false;
};

enum class SaveMode : std::uint8_t {
    Replace, // a new document holding only the slaves
    Append,  // the slaves added under the root of the existing document
};

struct WiredDocument {
    std::string text;  // the whole new document
    std::string error; // why nothing can be written; empty on success
};

// The text of M_Bus.xml with one Nodo per slave and one Variabile per variable. Without `existing`,
// a new document with the root "M-Bus_Network" (and no version comment). With it, that document with
// the nodes added at the end of its root and every other byte kept; a document that is not
// well-formed, not UTF-8, or whose root is not an M-Bus network is refused with a message naming
// `name`. The register numbers start at `first_register` and run across all slaves.
WiredDocument wired_network_document(const ScannedMeterList& slaves, const std::vector<SlaveChecks>& checks,
                                     const WiredSaveOptions& options,
                                     std::optional<std::string_view> existing, std::string_view name,
                                     std::int64_t first_register = 1);

// Writes the slaves into `file` atomically. Nothing is written for an empty list. Appending to a file
// that does not exist creates it; appending to one that cannot take nodes writes nothing and fails.
Status save_scanned_network(const std::filesystem::path& file, SaveMode mode, const ScannedMeterList& slaves,
                            const std::vector<SlaveChecks>& checks, const WiredSaveOptions& options,
                            std::int64_t first_register = 1);

// Whatever would stop save_scanned_network from writing `file`, found without changing it, so that a scan
// of several minutes does not end in a failed save: a directory that is missing or cannot be written, a
// target that is a directory, a FIFO or a device, links that loop, a read-only file, and in Append mode a
// document that cannot take nodes.
Status check_save_target(const std::filesystem::path& file, SaveMode mode);

// The meters of the network in `file`: nothing when there is no file; a failure (naming the file) when
// it is not an M-Bus network that can be read.
Loaded<std::size_t> existing_meter_count(const std::filesystem::path& file);

// How many registers a variable takes, by its data field (variable length: its bytes halved, rounded
// to the nearest, halves to the even neighbour).
std::int64_t register_count(const DecodedValue& var);

} // namespace gw::scan
