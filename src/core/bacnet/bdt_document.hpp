#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/bacnet/bdt_table.hpp"
#include "core/common/xml_document.hpp"

namespace gw {

// BACnet_BDT.xml (names in bdt_schema.hpp): root "BACnet_BDT", the version comment, one "row" per stored
// table row with the attributes Enable, IP_Address, SubNet_Mask, Port and Mnemonic.

// Reads the table. A missing file gives the reset table. The i-th "row" under the root fills row i (as
// the image builder takes them: comments and elements of other names take no row); a value that cannot
// be read keeps its reset text, and the row keeps its element for what the grid does not show. A file
// that is not well-formed, or that holds more rows than the table (saving the table would lose the rows
// beyond the tenth), fails with the reset table and the message saying why the table cannot be edited.
Loaded<BdtTable> read_bdt(const std::filesystem::path& file);
BdtTable bdt_from_root(pugi::xml_node root);

// The document text: the table's stored rows, each with its five attributes and then what else its
// element held; then the elements of the rows kept as read, as they were. Whatever `loaded` (the
// document node of the document it replaces; null for none) holds besides its rows - the root's
// attributes, comments, text, other elements and other nodes between the rows or around the root - is
// carried through in its place.
std::string bdt_document_text(const BdtTable& table, pugi::xml_node loaded = {});
// Writes over the document in `file`, carrying it through likewise, atomically (the operating system's
// error on failure).
Status write_bdt(const BdtTable& table, const std::filesystem::path& file);

} // namespace gw
