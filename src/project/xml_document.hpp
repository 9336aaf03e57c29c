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
    Malformed, // not well-formed (or unreadable): error() holds the parser's message
};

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
