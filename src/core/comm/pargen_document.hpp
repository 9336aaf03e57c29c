#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "core/comm/pargen.hpp"
#include "core/common/xml_document.hpp"

namespace gw {

// ParGen.xml as read for the Set Communication window. Missing, or not read, the defaults. Every element is
// read on its own and falls back to its default: a flag is set only by exactly "1", a list position must
// parse and lie inside its list, BACnet_Desc_Chars_Limit sets both boxes, and the second Ethernet interface
// is read only for the variant that has one.
Loaded<ParGen> read_pargen(const std::filesystem::path& file);
ParGen pargen_from(pugi::xml_node root);

// The converter's BACnet/IP address as the document spells its four octets, each as its text; an octet
// the document lacks is none, so that a field holding it keeps what it holds.
std::array<std::optional<std::string>, 4> converter_address_texts(pugi::xml_node root);

// Rebuilds the whole document: every element in its fixed order, BACnet_Desc_Chars_Limit once (after
// the BACnet/IP identity for BACnet/IP, after the MS/TP network otherwise), the second Ethernet
// interface only for the variant that has one.
// `loaded`, the document node of the document it replaces (null for none): whatever that holds beyond the
// window's elements is carried through in its place (xml::carry_through), and an element whose text still
// reads as the value written keeps its text, so an unedited document is written back byte for byte. The
// second interface of a document whose variant has none is not the window's and stays; that of a
// document whose variant had one goes when the variant changes.
void build_pargen(pugi::xml_document& doc, const ParGen& p, pugi::xml_node loaded = {});

// Builds over the document in `file` and saves atomically; on failure, the operating system's error.
Status write_pargen(const std::filesystem::path& file, const ParGen& p);

} // namespace gw
