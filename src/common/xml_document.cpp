/*
 * Loads XML documents from disk or memory, choosing the decoding from a byte-order mark or the
 * declaration. Windows-1252 and ISO-8859-1 are converted to UTF-8 before parsing, other declared
 * encodings are refused, and parse errors are reported with a line number. Small readers fetch
 * child elements and attributes by exact name, each with its own fallback. Writers rebuild a
 * document, serialise it raw in UTF-8 without a declaration, and save it through
 * write_file_atomic.
 */
#include "common/xml_document.hpp"

#include <system_error>

#include "common/atomic_file.hpp"
#include "common/encoding.hpp"
#include "common/file_read.hpp"
#include "common/parse_int.hpp"

namespace gw::xml {

namespace fs = std::filesystem;

namespace {

// parse_ws_pcdata_single keeps a value made only of blanks (a device name " ") while the indentation
// of a hand-edited file still produces no text nodes.
constexpr unsigned read_flags = pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata_single;
// No indentation or line breaks are added and no declaration is written; read_flags lack
// parse_declaration, so a loaded declaration is not kept in the DOM either.
constexpr unsigned write_flags = pugi::format_raw | pugi::format_no_declaration;

std::string describe(const pugi::xml_parse_result& r, std::string_view text, const std::string& where) {
    // The parser reports a byte offset; give the line too, which is what a person looks for.
    std::size_t line = 1;
    auto offset = static_cast<std::size_t>(r.offset);
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    // Documents parsed from memory pass no name and get no prefix.
    std::string msg = where.empty() ? std::string() : "\"" + where + "\": ";
    msg += r.description();
    msg += " (line " + std::to_string(line) + ")";
    return msg;
}

bool is_xml_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The encoding named by an XML declaration at the very start of 8-bit text; empty when there is none.
std::string declared_encoding(std::string_view bytes) {
    // Only "<?xml" at byte 0 followed by a blank counts, so "<?xml-stylesheet" or a declaration
    // after leading blanks names no encoding.
    if (bytes.size() < 6 || bytes.substr(0, 5) != "<?xml" || !is_xml_blank(bytes[5])) return {};
    // Without "?>", find gives npos and substr takes every byte.
    const std::string_view decl = bytes.substr(0, bytes.find("?>"));
    // Each occurrence is tried in turn; one not followed by "=" and a quote is skipped. For
    // example, `<?xml version="1.0" encoding = 'latin1'?>` yields "latin1".
    for (std::size_t at = decl.find("encoding"); at != std::string_view::npos;
         at = decl.find("encoding", at + 1)) {
        std::size_t i = at + 8;
        while (i < decl.size() && is_xml_blank(decl[i]))
            ++i;
        if (i >= decl.size() || decl[i] != '=') continue;
        ++i;
        while (i < decl.size() && is_xml_blank(decl[i]))
            ++i;
        if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) continue;
        const std::size_t close = decl.find(decl[i], i + 1);
        // An unterminated quote names no encoding.
        if (close == std::string_view::npos) return {};
        return std::string(decl.substr(i + 1, close - i - 1));
    }
    return {};
}

} // namespace

TextEncoding document_encoding(std::string_view bytes) {
    // A byte-order mark, or UTF-16 without one, is the parser's to read.
    if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
        bytes.starts_with(std::string_view("<\0", 2)) || bytes.starts_with(std::string_view("\0<", 2)))
        return {TextEncoding::Kind::Parser, {}};
    const std::string name = declared_encoding(bytes);
    const std::string key = lower_ascii(name);
    // With no declared encoding, or one the parser reads itself, pugixml detects the encoding from
    // the bytes.
    if (key.empty() || key == "utf-8" || key == "utf8" || key == "us-ascii" || key == "ascii" ||
        key.starts_with("utf-16") || key == "utf16")
        return {TextEncoding::Kind::Parser, name};
    if (key == "windows-1252" || key == "cp1252" || key == "x-cp1252")
        return {TextEncoding::Kind::Windows1252, name};
    if (key == "iso-8859-1" || key == "iso8859-1" || key == "iso_8859-1" || key == "latin1" ||
        key == "latin-1" || key == "l1")
        return {TextEncoding::Kind::Latin1, name};
    // Any other name, such as "Shift_JIS", makes load_bytes mark the document Malformed rather
    // than misread it.
    return {TextEncoding::Kind::Unsupported, name};
}

Document Document::load(const fs::path& path) {
    Document doc;
    FileRead file = read_regular_file(path, MaxDocumentBytes);
    // A missing file leaves the default Document: Missing, with no error.
    if (file.status == FileRead::Status::Missing) return doc;
    if (file.status == FileRead::Status::Failed) {
        doc.status_ = LoadStatus::Malformed;
        doc.error_ = std::move(file.error);
        return doc;
    }
    // The path names the file in any encoding or parse message.
    doc.load_bytes(file.content, path.string());
    return doc;
}

Document Document::parse(std::string_view text) {
    Document doc;
    doc.load_bytes(text, "");
    return doc;
}

void Document::load_bytes(std::string_view bytes, const std::string& where) {
    std::string converted;
    pugi::xml_encoding encoding = pugi::encoding_auto;
    // The switch covers all four kinds; only Unsupported stops before parsing.
    switch (const TextEncoding e = document_encoding(bytes); e.kind) {
    case TextEncoding::Kind::Parser:
        break;
    case TextEncoding::Kind::Windows1252:
        converted = utf8_from_cp1252(bytes);
        break;
    case TextEncoding::Kind::Latin1:
        converted = utf8_from_latin1(bytes);
        break;
    case TextEncoding::Kind::Unsupported:
        status_ = LoadStatus::Malformed;
        error_ = (where.empty() ? std::string() : "\"" + where + "\": ") + "the encoding \"" + e.name +
                 "\" is not supported; save the document as UTF-8";
        return;
    }
    // Conversion happened only for the two 8-bit kinds; otherwise the original bytes go to the
    // parser with automatic detection.
    if (!converted.empty()) {
        // bytes now views converted, which outlives the parse. pugixml's load_buffer copies the
        // buffer, and the error offset given to describe is into these parsed bytes.
        bytes = converted;
        encoding = pugi::encoding_utf8;
    }
    const pugi::xml_parse_result r = doc_.load_buffer(bytes.data(), bytes.size(), read_flags, encoding);
    if (!r) {
        status_ = LoadStatus::Malformed;
        error_ = describe(r, bytes, where);
        return;
    }
    status_ = LoadStatus::Loaded;
}

// Skips comments, processing instructions and any text before the root; returns a null node when
// there is no element.
pugi::xml_node Document::root() const {
    for (pugi::xml_node n = doc_.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) return n;
    return {};
}

// Matches element nodes only, with an exact, case-sensitive name, and returns the first match.
pugi::xml_node child(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && name == n.name()) return n;
    return {};
}

std::optional<std::string> child_text(pugi::xml_node parent, std::string_view name) {
    pugi::xml_node n = child(parent, name);
    if (!n) return std::nullopt;
    // text().get() returns "" for an empty element, so <Name/> reads as an empty string, not as
    // nothing.
    return std::string(n.text().get());
}

std::string child_text_or(pugi::xml_node parent, std::string_view name, std::string_view fallback) {
    auto t = child_text(parent, name);
    return t ? *t : std::string(fallback);
}

std::int64_t child_int_or(pugi::xml_node parent, std::string_view name, std::int64_t fallback) {
    auto t = child_text(parent, name);
    // A present but non-numeric text such as "abc" gives the fallback, as a missing child does.
    return t ? parse_int_or(*t, fallback) : fallback;
}

bool child_flag_or(pugi::xml_node parent, std::string_view name, bool fallback) {
    auto t = child_text(parent, name);
    // A present child reads false unless its text is exactly "1", so "true" or " 1" is false
    // rather than the fallback.
    return t ? *t == "1" : fallback;
}

std::optional<std::string> attr_text(pugi::xml_node node, std::string_view name) {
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
    // A present attribute that parse_int rejects also gives nothing.
    return t ? parse_int(*t) : std::nullopt;
}

std::int64_t attr_int_or(pugi::xml_node node, std::string_view name, std::int64_t fallback) {
    return attr_int(node, name).value_or(fallback);
}

pugi::xml_node start_document(pugi::xml_document& doc, std::string_view root_name,
                              bool with_version_comment) {
    // reset discards all earlier content, so the document holds only what is appended here, with
    // the comment after the root at top level.
    doc.reset();
    pugi::xml_node root = doc.append_child(std::string(root_name).c_str());
    if (with_version_comment)
        doc.append_child(pugi::node_comment).set_value(std::string(version_comment).c_str());
    return root;
}

pugi::xml_node append_text_element(pugi::xml_node parent, std::string_view name, std::string_view text) {
    pugi::xml_node n = parent.append_child(std::string(name).c_str());
    // Empty text adds no text node, so the element is written as <name/>.
    if (!text.empty()) n.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    return n;
}

std::string serialize(const pugi::xml_document& doc) {
    struct StringWriter : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } writer;
    // With format_raw the indent string is unused; output is always UTF-8.
    doc.save(writer, "", write_flags, pugi::encoding_utf8);
    return std::move(writer.out);
}

std::optional<std::string> save(const pugi::xml_document& doc, const fs::path& path) {
    return write_file_atomic(path, serialize(doc));
}

} // namespace gw::xml
