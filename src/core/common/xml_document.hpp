#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/common/result.hpp"

namespace gw::xml {

// The comment every project document carries after its root element.
inline constexpr std::string_view version_comment = "SW_VERSION = 1.612";

// How a document's bytes are decoded. UTF-8 and UTF-16 (with a byte-order mark, or recognised from the
// first characters) are the parser's; a declaration may name Windows-1252 or ISO-8859-1, as editors on
// Windows write them; any other declared encoding is refused rather than misread.
struct TextEncoding {
    enum class Kind { Parser, Windows1252, Latin1, Unsupported };
    Kind kind = Kind::Parser;
    std::string name; // as declared
};
TextEncoding document_encoding(std::string_view bytes);

// The parser's reason for refusing `text`, with the line it stopped at; prefixed by the quoted `where`
// unless that is empty.
std::string describe(const pugi::xml_parse_result& result, std::string_view text, const std::string& where);

// A parsed document. Hand-edited files may begin with a declaration or a comment, so the root is the
// first top-level *element*, never merely the first node. A document that was not read (missing, or
// failed) is empty: its root is null.
class Document {
public:
    // A missing file is Missing. One that is not well-formed, is in an encoding not read, or is not
    // readable as a regular file of at most MaxDocumentBytes fails with the message naming the file.
    static Loaded<Document> load(const std::filesystem::path& path);
    // The same rules, from memory: read or failed.
    static Loaded<Document> parse(std::string_view text);

    pugi::xml_node root() const;
    pugi::xml_document& dom() { return doc_; }
    const pugi::xml_document& dom() const { return doc_; }

private:
    static Loaded<Document> from_bytes(std::string_view bytes, const std::string& where);

    pugi::xml_document doc_;
};

// The first top-level element of a document node; null when there is none.
pugi::xml_node root_of(pugi::xml_node document);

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

// Appends <name>text</name> under parent (the text through legal_text, xml_text.hpp).
pugi::xml_node append_text_element(pugi::xml_node parent, std::string_view name, std::string_view text);

// Serialises without declaration and without indentation, UTF-8. A value XML 1.0 cannot hold is written
// as its stand-in (xml_text.hpp), so the document is always well-formed.
std::string serialize(const pugi::xml_document& doc);

// Serialises and writes atomically; on failure, the operating system's error.
Status save(const pugi::xml_document& doc, const std::filesystem::path& path);

// --- Keeping what a writer does not produce -------------------------------------------------------
// A save never drops what it does not understand: what another product of the family, another version of
// this program or a person wrote into a document stays, unchanged and in its place, through every save.
// One rule places it: whatever the writer does not produce stays before the written node that stands for
// the loaded node it preceded; what followed the last of those stays last. Blanks between elements are
// layout, not content, and a rebuilt document has none.

// Attributes in document order, as name and text.
using Attributes = std::vector<std::pair<std::string, std::string>>;

// The attributes of `element` that are not the first of a name in `own`, in order.
Attributes other_attributes(pugi::xml_node element, const std::vector<std::string_view>& own);

// How the loaded root's element children are matched with the written ones.
enum class RootChildren {
    // Each name stands for one value: the k-th written element of a name stands for the k-th loaded one,
    // and what that loaded element holds beyond the written one (attributes, children) is carried into it
    // by the same rules, at any depth. The text of a written element without child elements is the
    // writer's.
    Fields,
    // The children are records that the writer rebuilds with whatever they keep: the k-th written element
    // stands for the k-th loaded one (for placing what lies between them) and nothing of a loaded record is
    // carried. Where the records have a name, elements of other names are not records: they are carried
    // like comments.
    Records,
};

// Carries into `written`, a document just rebuilt (its root, then the version comment where it has one),
// what `loaded`, the document node of the document it replaces, holds beyond what was written: top-level
// nodes other than the root and the version comment (an older version's comment is replaced by the
// written one), the root's attributes the writer did not write (after its own), and the root's children
// it did not write: comments, processing instructions, text beside elements, elements of names the writer
// does not write or beyond the number it writes. A repeat of a written name stays after the written one,
// which readers find first. A null `loaded` carries nothing. `record_name` names the records (Records
// only; empty: every element is one).
void carry_through(pugi::xml_document& written, pugi::xml_node loaded, RootChildren root_children,
                   std::string_view record_name = {});

// The same for a writer that writes text rather than a DOM (M_Bus.xml, with its thousands of records):
// what the loaded document holds around its records, each part as pugixml writes it.
struct RecordFrame {
    std::string before_root; // top-level nodes before the root
    Attributes root_attributes;
    // The root's other children, in runs, each with the index of the loaded record it stood before.
    std::vector<std::pair<std::size_t, std::string>> before_records;
    std::string after_records;  // the root's other children after the last record
    std::string before_version; // top-level nodes after the root, before the version comment
    std::string after_version;  // top-level nodes after the version comment

    // What goes before written record k.
    std::string_view before(std::size_t k) const;
    // What goes after the last of `count` written records: the runs of the loaded records beyond them, then
    // what followed the last loaded record.
    std::string after(std::size_t count) const;

    bool operator==(const RecordFrame&) const = default;
};
// A null `loaded` gives an empty frame.
RecordFrame record_frame(pugi::xml_node loaded);

// How pugixml writes `node` (and what it holds) in a document, with the stand-ins of xml_text.hpp.
std::string node_text(pugi::xml_node node);

} // namespace gw::xml
