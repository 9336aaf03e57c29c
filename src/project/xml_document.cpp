/*
 * Loads project XML documents from a file or from memory and records whether each is missing,
 * loaded or malformed. It offers small lookups of child elements and attributes, each falling back
 * to a default of its own. Loading and parsing share one set of read flags and the describe
 * helper, which turns a parse failure into a message with a line number. Writing goes the other
 * way: start_document resets a document to one root element and an optional version comment,
 * append_text_element fills it, and serialize renders it compactly as UTF-8 so that save can pass
 * the whole text to the atomic file writer.
 */
#include "project/xml_document.hpp"

#include <system_error>

#include "common/atomic_file.hpp"
#include "common/parse_int.hpp"

namespace gw::xml {

namespace fs = std::filesystem;

namespace {

// parse_ws_pcdata_single keeps a value made only of blanks (a device name " ") while the indentation
// of a hand-edited file still produces no text nodes.
constexpr unsigned read_flags = pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata_single;
// No indentation, no line breaks and no XML declaration are written; load and parse accept a
// declaration anyway, so saved files read back the same.
constexpr unsigned write_flags = pugi::format_raw | pugi::format_no_declaration;

std::string describe(const pugi::xml_parse_result& r, std::string_view text, const std::string& where) {
    // The parser reports a byte offset; give the line too, which is what a person looks for.
    std::size_t line = 1;
    auto offset = static_cast<std::size_t>(r.offset);
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    std::string msg = where.empty() ? std::string() : "\"" + where + "\": ";
    msg += r.description();
    msg += " (line " + std::to_string(line) + ")";
    return msg;
}

} // namespace

Document Document::load(const fs::path& path) {
    Document doc;
    std::error_code ec;
    // With the error_code form, a failing check reads as "no file": status stays Missing and
    // error() stays empty.
    if (!fs::exists(path, ec)) return doc;
    pugi::xml_parse_result r = doc.doc_.load_file(path.c_str(), read_flags);
    if (r) {
        doc.status_ = LoadStatus::Loaded;
        return doc;
    }
    doc.status_ = LoadStatus::Malformed;
    // A file that cannot be opened or read gets a short message of its own; the parser's
    // description would say nothing useful here.
    if (r.status == pugi::status_file_not_found || r.status == pugi::status_io_error) {
        doc.error_ = "Cannot read \"" + path.string() + "\"";
        return doc;
    }
    // The text is read again only to tell the line of the fault.
    auto content = read_file(path);
    doc.error_ = describe(r, content ? *content : std::string(), path.string());
    return doc;
}

Document Document::parse(std::string_view text) {
    Document doc;
    pugi::xml_parse_result r = doc.doc_.load_buffer(text.data(), text.size(), read_flags);
    if (!r) {
        doc.status_ = LoadStatus::Malformed;
        doc.error_ = describe(r, text, "");
        return doc;
    }
    doc.status_ = LoadStatus::Loaded;
    return doc;
}

// Skips declarations, comments and text at top level. A document that is empty or holds only
// comments gives a null node.
pugi::xml_node Document::root() const {
    for (pugi::xml_node n = doc_.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) return n;
    return {};
}

// A linear scan; with duplicate names the first matching element wins. Text and comment nodes
// never match.
pugi::xml_node child(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && name == n.name()) return n;
    return {};
}

std::optional<std::string> child_text(pugi::xml_node parent, std::string_view name) {
    pugi::xml_node n = child(parent, name);
    if (!n) return std::nullopt;
    // A child that exists but is empty gives an empty string, not nothing, so "present but empty"
    // stays distinct from "missing".
    return std::string(n.text().get());
}

std::string child_text_or(pugi::xml_node parent, std::string_view name, std::string_view fallback) {
    auto t = child_text(parent, name);
    return t ? *t : std::string(fallback);
}

std::int64_t child_int_or(pugi::xml_node parent, std::string_view name, std::int64_t fallback) {
    auto t = child_text(parent, name);
    return t ? parse_int_or(*t, fallback) : fallback;
}

bool child_flag_or(pugi::xml_node parent, std::string_view name, bool fallback) {
    auto t = child_text(parent, name);
    // Any other text, including "0", "true", " 1" or an empty element, reads as false; only a
    // missing child gives the fallback.
    return t ? *t == "1" : fallback;
}

std::optional<std::string> attr_text(pugi::xml_node node, std::string_view name) {
    // The first attribute with this exact name wins. A present attribute with an empty value gives
    // an empty string.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (name == a.name()) return std::string(a.value());
    return std::nullopt;
}

std::string attr_text_or(pugi::xml_node node, std::string_view name, std::string_view fallback) {
    auto t = attr_text(node, name);
    return t ? *t : std::string(fallback);
}

std::optional<std::int64_t> attr_int(pugi::xml_node node, std::string_view name) {
    auto t = attr_text(node, name);
    // Nothing when the attribute is missing; otherwise whatever parse_int makes of its text.
    return t ? parse_int(*t) : std::nullopt;
}

std::int64_t attr_int_or(pugi::xml_node node, std::string_view name, std::int64_t fallback) {
    return attr_int(node, name).value_or(fallback);
}

pugi::xml_node start_document(pugi::xml_document& doc, std::string_view root_name,
                              bool with_version_comment) {
    // reset drops any earlier content. The root is appended first and the comment after it as a
    // top-level sibling, so root() still finds the element.
    doc.reset();
    pugi::xml_node root = doc.append_child(std::string(root_name).c_str());
    if (with_version_comment)
        doc.append_child(pugi::node_comment).set_value(std::string(version_comment).c_str());
    return root;
}

pugi::xml_node append_text_element(pugi::xml_node parent, std::string_view name, std::string_view text) {
    pugi::xml_node n = parent.append_child(std::string(name).c_str());
    // Empty text adds no text node, so the element has no children; child_text reads it back as an
    // empty string.
    if (!text.empty()) n.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    return n;
}

std::string serialize(const pugi::xml_document& doc) {
    // Collects each chunk that pugixml emits into one string.
    struct StringWriter : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } writer;
    // The indent string is empty because format_raw writes no indentation anyway.
    doc.save(writer, "", write_flags, pugi::encoding_utf8);
    return std::move(writer.out);
}

std::optional<std::string> save(const pugi::xml_document& doc, const fs::path& path) {
    return write_file_atomic(path, serialize(doc));
}

} // namespace gw::xml
