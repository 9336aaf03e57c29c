#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "bacnet/bdt_table.hpp"
#include "common/xml_document.hpp"

namespace gw {

// BACnet_BDT.xml: root "BACnet_BDT", the version comment, one "row" per stored table row with the
// attributes Enable, IP_Address, SubNet_Mask, Port and Mnemonic.

struct BdtLoad {
    xml::LoadStatus status = xml::LoadStatus::Missing;
    std::string error; // the parser's message when the file is not well-formed
    BdtTable table;    // the reset table, filled from the file when it was read
};

// Reads the table. A missing file gives the reset table. The i-th child of the root fills row i; a value
// that cannot be read keeps its reset text; children beyond the tenth are ignored.
BdtLoad read_bdt(const std::filesystem::path& file);
BdtTable bdt_from_root(pugi::xml_node root);

// The document text, and saving it atomically (the operating system's error on failure).
std::string bdt_document_text(const BdtTable& table);
std::optional<std::string> write_bdt(const BdtTable& table, const std::filesystem::path& file);

} // namespace gw
