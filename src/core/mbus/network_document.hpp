#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/xml_document.hpp"
#include "core/mbus/network_model.hpp"

namespace gw {

// M_Bus.xml as the network window reads and writes it: root "M-Bus_Network", one element per node,
// under each one element per variable, every value an attribute.

struct NetworkDocument {
    std::vector<TNodo> nodes;
    xml::RecordFrame frame; // what the document holds around its nodes, for the next save
};

// Reads the network. A missing file is an empty network. A file that is not well-formed, or a node or
// variable without one of the attributes every writer writes (Descrizione; Desc, Type, Fun_Field, Dim)
// or with one that is not a number, makes the whole document unreadable: it fails with the message
// naming the file, the element and the attribute, and an empty network, so that nothing half-read can be
// saved over the file.
Loaded<NetworkDocument> read_network(const std::filesystem::path& file);

// The same from a document's text; `name` stands for the file in messages.
Loaded<NetworkDocument> read_network_text(std::string_view text, std::string_view name);

// The document's text: fifteen node attributes and sixteen variable attributes in their fixed order,
// the version comment after the root. `frame` is what the document read held around its nodes (the
// root's attributes, comments and processing instructions beside the nodes and the root): it is written
// in its place.
std::string network_xml(const std::vector<TNodo>& nodes, const xml::RecordFrame& frame = {});

// Writes the document atomically; on failure, the operating system's error.
Status write_network(const std::filesystem::path& file, const std::vector<TNodo>& nodes,
                     const xml::RecordFrame& frame = {});

} // namespace gw
