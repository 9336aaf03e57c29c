#pragma once

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/common/xml_document.hpp"
#include "core/mbus/network_model.hpp"
#include "core/mbus/network_source.hpp"

namespace gw {

// M_Bus.xml as the network window reads and writes it: root "M-Bus_Network", one element per node,
// under each one element per variable, every value an attribute.

struct NetworkDocument {
    std::vector<Meter> nodes;
    xml::RecordFrame frame; // what the document holds around its nodes, for the next save
};

// Reads the network. A missing file is an empty network. A file that is not well-formed, or a node or
// variable without one of the attributes every writer writes (Descrizione; Desc, Type, Fun_Field, Dim)
// or with one that is not a number, makes the whole document unreadable: it fails with the message
// naming the file, the element and the attribute, and an empty network, so that nothing half-read can be
// saved over the file.
Loaded<NetworkDocument> read_network_document(const std::filesystem::path& file);

// The same from a document's text; `name` stands for the file in messages.
Loaded<NetworkDocument> read_network_text(std::string_view text, std::string_view name);

// The same from a document already parsed and read by `source` (its root's); `name` stands for the file.
Loaded<NetworkDocument> read_network_parsed(const xml::Document& doc, const NetworkSource& source,
                                            std::string_view name);

// The document's text: fifteen node attributes and sixteen variable attributes in their fixed order,
// the version comment after the root. `frame` is what the document read held around its nodes (the
// root's attributes, comments and processing instructions beside the nodes and the root): it is written
// in its place.
std::string network_xml(const std::vector<Meter>& nodes, const xml::RecordFrame& frame = {});

// The document is written as text rather than through a DOM: a site of thousands of variables is saved
// several times faster, and a scan of a full line needs no DOM several times the size of the file. The bytes
// are exactly pugixml's serialisation of the same document (the tests and the fuzz targets parse and
// re-serialise the output to hold it to that). The window's save and the scan's both write through this,
// with the names of network_source.hpp.
template <typename Key>
concept AttributeKey = std::is_same_v<Key, NodeAttribute> || std::is_same_v<Key, VariableAttribute>;

class NetworkTextWriter {
public:
    std::string out;

    // "<element"; its attributes follow.
    void open(std::string_view element) {
        out += '<';
        out += element;
    }
    // An attribute: the name as it stands (a legal one), the value escaped as pugixml escapes it; a text
    // that XML cannot hold is written as its stand-in.
    void text(std::string_view name, std::string_view value);
    template <typename T> void number(std::string_view name, T value) {
        begin(name);
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, value);
        out.append(buf, r.ptr);
        out += '"';
    }
    void flag(std::string_view name, bool on) { text(name, on ? "1" : "0"); }

    // The same by the attribute's key (NodeAttribute or VariableAttribute).
    template <AttributeKey Key> void text(Key key, std::string_view value) {
        text(attribute_name(key), value);
    }
    template <AttributeKey Key, typename T> void number(Key key, T value) {
        number(attribute_name(key), value);
    }
    template <AttributeKey Key> void flag(Key key, bool on) { flag(attribute_name(key), on); }

protected:
    void begin(std::string_view name) {
        out += ' ';
        out += name;
        out += "=\"";
    }
};

// Writes the document atomically; on failure, the operating system's error.
Status write_network_document(const std::filesystem::path& file, const std::vector<Meter>& nodes,
                              const xml::RecordFrame& frame = {});

} // namespace gw
