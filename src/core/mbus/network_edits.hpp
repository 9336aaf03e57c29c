#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "core/common/result.hpp"
#include "core/mbus/meter_table.hpp"
#include "core/mbus/meter_template.hpp"

namespace gw {

// Edits of M_Bus.xml from outside the window: each holds the document from its read to its write, and
// writes it through the document's own writer, atomically. A document that cannot be read is not
// written.

// The network's table (export_meter_table).
Loaded<std::string> export_meters(const std::filesystem::path& network_file, char separator = ';');

struct MeterImportOutcome {
    Status status; // the document or the table could not be read, or the save failed
    MeterTableImport table;
    bool written = false; // the document was replaced
};

// Imports the table in `table_file` into the network. Nothing is written when a row is at fault, when
// the table changes nothing, or on a dry run.
MeterImportOutcome import_meters(const std::filesystem::path& network_file,
                                 const std::filesystem::path& table_file, bool dry_run);

struct TemplateOutcome {
    Status status;
    TemplatePlan plan;
    bool written = false;
};

// Applies meter `from`'s values to the meters `to` (numbers from 1, as "2,5-9"). Nothing is written
// when the template is refused, changes nothing, or on a dry run.
TemplateOutcome apply_template(const std::filesystem::path& network_file, std::size_t from,
                               const std::string& to, bool dry_run);

} // namespace gw
