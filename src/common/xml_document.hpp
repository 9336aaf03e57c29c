#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace gw::xml {

// The comment every project document carries after its root element.
inline constexpr std::string_view version_comment = "SW_VERSION = 1.612";

enum class LoadStatus {
    Missing,   // no such file: the reader uses its defaults and says nothing
    Loaded,    // parsed; root() is the first top-level element
    Malformed, // not well-formed, in an encoding not read, or not readable as a regular file of at most
               // MaxDocumentBytes: error() holds the message, naming the file
};

// How a document's bytes are decoded. UTF-8 and UTF-16 (with a byte-order mark, or recognised from the
// first characters) are the parser's; a declaration may name Windows-1252 or ISO-8859-1, as editors on
// Windows write them; any other declared encoding is refused rather than misread.
struct TextEncoding {
    enum class Kind { Parser, Windows1252, Latin1, Unsupported };
    Kind kind = Kind::Parser;
    std::string name; // as declared
};
TextEncoding document_encoding(std::string_view bytes);

// A document loaded from disk. Hand-edited files may begin with a declaration or a comment, so the
// root is the first top-level *element*, never merely the first node.
class Document {
public:
    static Document load(const std::filesystem::path& path);
    static Document parse(std::string_view text); // same rules, from memory

    LoadStatus status() const { return status_; }
    bool loaded() const { return status_ == LoadStatus::Loaded; }
    const std::string& error() const { return error_; }
    pugi::xml_node root() const;
    pugi::xml_document& dom() { return doc_; }

private:
    void load_bytes(std::string_view bytes, const std::string& where);

    LoadStatus status_ = LoadStatus::Missing;
    std::string error_;
    pugi::xml_document doc_;
};

// --- Reading, one value at a time, each with its own default -------------------------------------

// The first child element of `parent` with exactly this name (letter case included), or null.
pugi::xml_node child(pugi::xml_node parent, std::string_view name);

// Text of that child; nothing when the child is missing.
std::optional<std::string> child_text(pugi::xml_node parent, std::string_view name);
std::string child_text_or(pugi::xml_node parent, std::string_view name, std::string_view fallback);
// The child's text read by parse_int; the fallback when missing or not a number.
std::int64_t child_int_or(pugi::xml_node parent, std::string_view name, std::int64_t fallback);
// A flag is set exactly when the text is "1"; a missing child gives the fallback.
bool child_flag_or(pugi::xml_node parent, std::string_view name, bool fallback);

// The same for attributes (a missing attribute reads as nothing).
std::optional<std::string> attr_text(pugi::xml_node node, std::string_view name);
std::string attr_text_or(pugi::xml_node node, std::string_view name, std::string_view fallback);
std::optional<std::int64_t> attr_int(pugi::xml_node node, std::string_view name);
std::int64_t attr_int_or(pugi::xml_node node, std::string_view name, std::int64_t fallback);

// --- Writing: documents are rebuilt whole and saved atomically -----------------------------------

// A fresh document holding only `root_name`, followed at top level by the version comment when asked.
// Returns the root element to fill.
pugi::xml_node start_document(pugi::xml_document& doc, std::string_view root_name, bool with_version_comment);

// Appends <name>text</name> under parent.
pugi::xml_node append_text_element(pugi::xml_node parent, std::string_view name, std::string_view text);

// Serialises without declaration and without indentation, UTF-8.
std::string serialize(const pugi::xml_document& doc);

// Serialises and writes atomically. Returns the operating system's error, or nothing on success.
std::optional<std::string> save(const pugi::xml_document& doc, const std::filesystem::path& path);

} // namespace gw::xml
