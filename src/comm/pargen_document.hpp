#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "comm/pargen.hpp"
#include "common/xml_document.hpp"

namespace gw {

// ParGen.xml as read for the Set Communication window.
struct ParGenLoad {
    xml::LoadStatus status = xml::LoadStatus::Missing;
    std::string error; // the parser's message when the file is not well-formed or cannot be read
    ParGen values;     // the defaults unless the document loaded
};

// Missing document: the defaults, silently. Every element is read on its own and falls back to its
// default: a flag is set only by exactly "1", a list position must parse and lie inside its list,
// BACnet_Desc_Chars_Limit sets both boxes, and the second Ethernet interface is read only for the
// variant that has one.
ParGenLoad read_pargen(const std::filesystem::path& file);
ParGen pargen_from(pugi::xml_node root);

// Rebuilds the whole document: every element in its fixed order, BACnet_Desc_Chars_Limit once (after
// the BACnet/IP identity for BACnet/IP, after the MS/TP network otherwise), the second Ethernet
// interface only for the variant that has one.
void build_pargen(pugi::xml_document& doc, const ParGen& p);

// Builds and saves atomically. Returns the operating system's error, or nothing on success.
std::optional<std::string> write_pargen(const std::filesystem::path& file, const ParGen& p);

} // namespace gw
