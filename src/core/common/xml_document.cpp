/*
 * Reads XML documents into memory with pugixml, offers lookups of child elements and attributes
 * with fallbacks, writes documents as raw UTF-8, and lets a rebuilt document keep what its writer
 * does not produce. Loading reads the file under the document cap and picks the encoding from a
 * byte-order mark or the declaration; Windows-1252 or Latin-1 is converted to UTF-8 before
 * parsing. Saving serializes without indentation or declaration, using a legalized copy when some
 * text cannot be written as it stands. carry_through and record_frame are the two ways that
 * comments, processing instructions, unknown attributes and unknown elements of a loaded document
 * survive a save.
 */
#include "core/common/xml_document.hpp"

#include <algorithm>
#include <system_error>

#include "core/common/atomic_file.hpp"
#include "core/common/encoding.hpp"
#include "core/common/file_read.hpp"
#include "core/common/parse_int.hpp"
#include "core/common/text.hpp"
#include "core/common/xml_text.hpp"

namespace gw::xml {

namespace fs = std::filesystem;

namespace {

// parse_ws_pcdata_single keeps a value made only of blanks (a device name " ") while the indentation
// of a hand-edited file still produces no text nodes. Comments and processing instructions are read so
// that a save can keep them.
constexpr unsigned read_flags =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata_single;
// format_raw adds no indentation or line breaks of its own, and format_no_declaration writes no
// XML declaration.
constexpr unsigned write_flags = pugi::format_raw | pugi::format_no_declaration;

// The four XML whitespace characters, used both for parsing the declaration and for telling layout
// text from content.
bool is_xml_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Only ASCII letters are lowered, which is enough for comparing encoding names without regard to
// case.
std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The encoding named by an XML declaration at the very start of 8-bit text; empty when there is none.
std::string declared_encoding(std::string_view bytes) {
    // A declaration counts only at byte 0 and followed by a blank, so "<?xmlfoo" is not one. The
    // search is limited to the text before the first "?>", or covers the whole text when there is
    // none.
    if (bytes.size() < 6 || bytes.substr(0, 5) != "<?xml" || !is_xml_blank(bytes[5])) return {};
    const std::string_view decl = bytes.substr(0, bytes.find("?>"));
    // Each occurrence of "encoding" is tried in turn; one not followed by blanks, '=', blanks and
    // a quote is skipped and the next is tried.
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
        // The value runs to the next quote of the same kind, so encoding = 'latin1' gives latin1;
        // a quote that is never closed gives no name at all.
        const std::size_t close = decl.find(decl[i], i + 1);
        if (close == std::string_view::npos) return {};
        return std::string(decl.substr(i + 1, close - i - 1));
    }
    return {};
}

} // namespace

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

// UTF-16 without a mark is recognized from '<' next to a zero byte, in either order, and left to
// the parser like a marked text.
TextEncoding document_encoding(std::string_view bytes) {
    // A byte-order mark, or UTF-16 without one, is the parser's to read.
    if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
        bytes.starts_with(std::string_view("<\0", 2)) || bytes.starts_with(std::string_view("\0<", 2)))
        return {TextEncoding::Kind::Parser, {}};
    const std::string name = declared_encoding(bytes);
    const std::string key = lower_ascii(name);
    // With no declaration, or an encoding the parser reads itself, detection is left to the
    // parser; the declared name is still returned with the kind.
    if (key.empty() || key == "utf-8" || key == "utf8" || key == "us-ascii" || key == "ascii" ||
        key.starts_with("utf-16") || key == "utf16")
        return {TextEncoding::Kind::Parser, name};
    if (key == "windows-1252" || key == "cp1252" || key == "x-cp1252")
        return {TextEncoding::Kind::Windows1252, name};
    if (key == "iso-8859-1" || key == "iso8859-1" || key == "iso_8859-1" || key == "latin1" ||
        key == "latin-1" || key == "l1")
        return {TextEncoding::Kind::Latin1, name};
    // Any other name is refused rather than guessed, so a document is never read in an encoding it
    // did not declare.
    return {TextEncoding::Kind::Unsupported, name};
}

Loaded<Document> Document::load(const fs::path& path) {
    // Only bytes actually read are parsed; a missing file is passed on as missing and a read
    // failure as a failure, each with a default document.
    const Loaded<std::string> file = read_regular_file(path, MaxDocumentBytes);
    if (!file.found()) return Loaded<Document>::unread(file);
    return from_bytes(file.value(), path.string());
}

Loaded<Document> Document::parse(std::string_view text) {
    // Text given directly carries no file name, so its messages have no quoted prefix.
    return from_bytes(text, "");
}

Loaded<Document> Document::from_bytes(std::string_view bytes, const std::string& where) {
    const std::string prefix = where.empty() ? std::string() : "\"" + where + "\": ";
    std::string converted;
    pugi::xml_encoding encoding = pugi::encoding_auto;
    // The declared name is used only for the refusal message; the converting kinds replace the
    // input below.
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
        return Loaded<Document>::failure(prefix + "the encoding \"" + e.name +
                                         "\" is not supported; save the document as UTF-8");
    }
    // A converted text replaces the input and the parser is told it is UTF-8, so the encoding in
    // its declaration is not applied a second time.
    if (!converted.empty()) {
        bytes = converted;
        encoding = pugi::encoding_utf8;
    }
    Document doc;
    // A parse failure's line number is counted in the bytes that were parsed, the converted ones
    // when there was a conversion.
    const pugi::xml_parse_result r = doc.doc_.load_buffer(bytes.data(), bytes.size(), read_flags, encoding);
    // What the parser built before the fault is dropped with it: a failure gives an empty document.
    if (!r) return Loaded<Document>::failure(describe(r, bytes, where));
    return Loaded<Document>::read(std::move(doc));
}

pugi::xml_node Document::root() const {
    return root_of(doc_);
}

// The first element among the document's children; declarations, comments and processing
// instructions before it are skipped. A null node when there is none.
pugi::xml_node root_of(pugi::xml_node document) {
    for (pugi::xml_node n = document.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) return n;
    return {};
}

// Only element children match, and only the first of a name is returned, so later repeats of a
// name are never found here.
pugi::xml_node child(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && name == n.name()) return n;
    return {};
}

std::optional<std::string> child_text(pugi::xml_node parent, std::string_view name) {
    pugi::xml_node n = child(parent, name);
    if (!n) return std::nullopt;
    // An element with no text gives an empty string, unlike a missing element, which gives no
    // value.
    return std::string(n.text().get());
}

std::string child_text_or(pugi::xml_node parent, std::string_view name, std::string_view fallback) {
    auto t = child_text(parent, name);
    return t ? *t : std::string(fallback);
}

std::int64_t child_int_or(pugi::xml_node parent, std::string_view name, std::int64_t fallback) {
    auto t = child_text(parent, name);
    // A present element whose text is no number also falls back.
    return t ? parse_int_or(*t, fallback) : fallback;
}

bool child_flag_or(pugi::xml_node parent, std::string_view name, bool fallback) {
    auto t = child_text(parent, name);
    // Only the exact text "1" is true; "true", "01" or " 1" read as false rather than as the
    // fallback.
    return t ? *t == "1" : fallback;
}

std::optional<std::string> attr_text(pugi::xml_node node, std::string_view name) {
    // When a name repeats, the first attribute of that name wins.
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
    // A present value that is no number gives no value, the same as a missing attribute.
    return t ? parse_int(*t) : std::nullopt;
}

std::int64_t attr_int_or(pugi::xml_node node, std::string_view name, std::int64_t fallback) {
    return attr_int(node, name).value_or(fallback);
}

pugi::xml_node start_document(pugi::xml_document& doc, std::string_view root_name,
                              bool with_version_comment) {
    // reset discards whatever the document held, so it then contains only the new root and, when
    // asked for, the version comment after it.
    doc.reset();
    pugi::xml_node root = doc.append_child(std::string(root_name).c_str());
    // The comment is a sibling after the root, which is where version_comment_after looks for it.
    if (with_version_comment)
        doc.append_child(pugi::node_comment).set_value(std::string(version_comment).c_str());
    return root;
}

pugi::xml_node append_text_element(pugi::xml_node parent, std::string_view name, std::string_view text) {
    pugi::xml_node n = parent.append_child(std::string(name).c_str());
    // An empty text makes an empty element with no text node; any other text goes through
    // legal_text before it is set.
    if (!text.empty()) n.append_child(pugi::node_pcdata).set_value(legal_text(text).c_str());
    return n;
}

std::string serialize(const pugi::xml_document& doc) {
    struct StringWriter : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } writer;
    // A value XML cannot hold (a meter's control byte, one read back from a reference) is written as its
    // stand-in, on a copy: the caller's document stays as it is.
    if (is_legal_subtree(doc)) {
        doc.save(writer, "", write_flags, pugi::encoding_utf8);
    } else {
        pugi::xml_document legal;
        // reset(doc) copies the whole tree into the copy, comments and processing instructions
        // included, before it is made legal.
        legal.reset(doc);
        make_legal(legal);
        legal.save(writer, "", write_flags, pugi::encoding_utf8);
    }
    return std::move(writer.out);
}

Status save(const pugi::xml_document& doc, const fs::path& path) {
    // The whole document is serialized in memory before the write starts; the Status returned is
    // the one from write_file_atomic.
    return write_file_atomic(path, serialize(doc));
}

namespace {

bool is_element(pugi::xml_node n) {
    return n.type() == pugi::node_element;
}

bool is_text(pugi::xml_node n) {
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// Blanks between elements are layout, not content: a rebuilt document has none.
bool is_layout(pugi::xml_node n) {
    // Only PCDATA can be layout; a CDATA section made of blanks is kept as content.
    if (n.type() != pugi::node_pcdata) return false;
    for (const char* c = n.value(); *c; ++c)
        if (!is_xml_blank(*c)) return false;
    return true;
}

// The comment naming the version that wrote a document, whichever version that was.
bool is_version_comment(pugi::xml_node n) {
    // Leading blanks and control characters are trimmed first, so a comment with a space before
    // the marker still matches, whatever follows the marker.
    return n.type() == pugi::node_comment && trim_view(n.value()).starts_with("SW_VERSION");
}

pugi::xml_node version_comment_after(pugi::xml_node root) {
    // Only siblings after the root are searched, the place where start_document puts the comment.
    for (pugi::xml_node n = root.next_sibling(); n; n = n.next_sibling())
        if (is_version_comment(n)) return n;
    return {};
}

std::vector<pugi::xml_node> element_children(pugi::xml_node parent) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (is_element(n)) out.push_back(n);
    return out;
}

// How many nodes before position `i` of `nodes` have the name of nodes[i].
std::size_t rank_by_name(const std::vector<pugi::xml_node>& nodes, std::size_t i) {
    // For names A, B, A and i = 2 the answer is 1, so the second loaded A pairs with the second
    // written A.
    std::size_t k = 0;
    for (std::size_t j = 0; j < i; ++j)
        if (std::string_view(nodes[j].name()) == nodes[i].name()) ++k;
    return k;
}

// The k-th node named `name` among `nodes`, or null.
pugi::xml_node nth_named(const std::vector<pugi::xml_node>& nodes, std::string_view name, std::size_t k) {
    // k counts down with each node of the name; the node met while k is 0 is the one returned.
    for (pugi::xml_node n : nodes)
        if (name == n.name() && k-- == 0) return n;
    return {};
}

// The attributes of `loaded` beyond those written: the k-th written attribute of a name stands for the k-th
// loaded one.
void carry_attributes(pugi::xml_node written, pugi::xml_node loaded) {
    // For example, with one written id and loaded attributes id, id, x: the first loaded id is
    // matched by the written one and skipped, and the second id and x are appended after the
    // written attributes.
    std::vector<std::string_view> own;
    for (pugi::xml_attribute a = written.first_attribute(); a; a = a.next_attribute())
        own.emplace_back(a.name());
    std::vector<std::string_view> seen;
    for (pugi::xml_attribute a = loaded.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        const auto same = [&](std::string_view n) { return n == name; };
        const auto k = std::count_if(seen.begin(), seen.end(), same);
        seen.push_back(name);
        // The check compares how many written attributes have this name with how many loaded ones
        // of the name came before it.
        if (std::count_if(own.begin(), own.end(), same) > k) continue;
        written.append_attribute(a.name()).set_value(a.value());
    }
}

// Walks the loaded children in order: `counterpart` tells for each whether the writer produced it (and
// which written node stands for it, if any); every other child is copied in before the written node
// standing for the next produced child that has one, or at the end. A repeat of a written name is never
// put before the written ones (readers find the first of a name), which can happen only where the loaded
// children stood in another order than the writer's: it then goes right after the last of them.
template <typename Counterpart>
void carry_children(pugi::xml_node written, pugi::xml_node loaded, Counterpart counterpart) {
    // Positions refer to this snapshot, so the copies inserted later do not shift them.
    std::vector<pugi::xml_node> order; // the written children, before anything is carried in
    for (pugi::xml_node n = written.first_child(); n; n = n.next_sibling())
        order.push_back(n);
    const auto position = [&](pugi::xml_node n) {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), n) - order.begin());
    };
    // The position of the last written element named like `n`; 0 when there is none.
    const auto after_written_name = [&](pugi::xml_node n) -> std::size_t {
        // 0 means nothing holds a node back: non-elements and names the writer never wrote can go
        // right before the anchor.
        if (!is_element(n)) return 0;
        for (std::size_t i = order.size(); i-- > 0;)
            if (is_element(order[i]) && std::string_view(order[i].name()) == n.name()) return i + 1;
        return 0;
    };
    std::vector<pugi::xml_node> pending;
    const auto place_before = [&](pugi::xml_node anchor) {
        const std::size_t at = position(anchor);
        std::size_t after = 0;
        for (pugi::xml_node p : pending)
            after = std::max(after, after_written_name(p));
        // For example, with written B, A and loaded A, A, B, the second loaded A is held; B's
        // anchor is at 0 but the last written A is at 1, so the held A goes after it, giving B, A,
        // A.
        if (after <= at) {
            for (pugi::xml_node p : pending)
                written.insert_copy_before(p, anchor);
        } else {
            pugi::xml_node last = order[after - 1];
            for (pugi::xml_node p : pending)
                last = written.insert_copy_after(p, last);
        }
        pending.clear();
    };
    // A child with no counterpart waits in pending unless it is layout. A counterpart that is a
    // null node neither places nor is placed, so anything pending waits for the next anchor.
    for (pugi::xml_node c = loaded.first_child(); c; c = c.next_sibling()) {
        const std::optional<pugi::xml_node> own = counterpart(c);
        if (!own) {
            if (!is_layout(c)) pending.push_back(c);
        } else if (*own) {
            place_before(*own);
        }
    }
    // Whatever is still held after the last anchor goes at the end of the written children.
    for (pugi::xml_node p : pending)
        written.append_copy(p);
}

// Attributes are carried first, then child nodes at this level, then each matched pair of child
// elements recursively. Every nested level therefore keeps what its loaded counterpart had beyond
// the writer's output.
void carry_fields(pugi::xml_node written, pugi::xml_node loaded) {
    carry_attributes(written, loaded);
    const std::vector<pugi::xml_node> written_elements = element_children(written);
    const std::vector<pugi::xml_node> loaded_elements = element_children(loaded);
    // Without child elements the element is a value, and its text the writer's.
    const bool value = written_elements.empty();
    pugi::xml_node written_text;
    for (pugi::xml_node n = written.first_child(); n && !written_text; n = n.next_sibling())
        if (is_text(n)) written_text = n;

    // Pairs are collected during the walk and recursed into only after this level's children are
    // in place.
    std::vector<std::pair<pugi::xml_node, pugi::xml_node>> matched;
    std::size_t element = 0;
    carry_children(written, loaded, [&](pugi::xml_node c) -> std::optional<pugi::xml_node> {
        // A value element's loaded text stands for the writer's text and is not copied. If the
        // writer wrote no text, written_text is null and the loaded text is dropped.
        if (is_text(c) && value) return written_text;
        if (!is_element(c)) return std::nullopt;
        const std::size_t i = element++;
        // The i-th loaded element pairs with the written element of the same name and the same
        // rank among that name, whatever the order of other names.
        const pugi::xml_node w = nth_named(written_elements, c.name(), rank_by_name(loaded_elements, i));
        if (!w) return std::nullopt;
        matched.emplace_back(w, c);
        return w;
    });
    for (const auto& [w, l] : matched)
        carry_fields(w, l);
}

// Records are matched by position only: the k-th loaded record stands for the k-th written one.
// With an empty record_name every child element is a record; otherwise other elements are carried
// over like unknown content.
void carry_records(pugi::xml_node written, pugi::xml_node loaded, std::string_view record_name) {
    carry_attributes(written, loaded);
    const std::vector<pugi::xml_node> records = element_children(written);
    std::size_t k = 0;
    carry_children(written, loaded, [&](pugi::xml_node c) -> std::optional<pugi::xml_node> {
        if (!is_element(c) || (!record_name.empty() && record_name != c.name())) return std::nullopt;
        const std::size_t i = k++;
        // Loaded records beyond the written count map to a null node, so they are neither copied
        // nor used as anchors, and records missing from the written document do not come back.
        return i < records.size() ? records[i] : pugi::xml_node();
    });
}

} // namespace

// Each name in own skips only its first occurrence; repeats and all other attributes are returned
// in document order. For example, own {id} on id=1 id=2 n=3 gives id=2 and n=3.
Attributes other_attributes(pugi::xml_node element, const std::vector<std::string_view>& own) {
    Attributes out;
    std::vector<bool> seen(own.size(), false);
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const auto at = std::find(own.begin(), own.end(), std::string_view(a.name()));
        if (at != own.end()) {
            const auto i = static_cast<std::size_t>(at - own.begin());
            if (!seen[i]) {
                seen[i] = true;
                continue;
            }
        }
        out.emplace_back(a.name(), a.value());
    }
    return out;
}

void carry_through(pugi::xml_document& written, pugi::xml_node loaded, RootChildren root_children,
                   std::string_view record_name) {
    const pugi::xml_node loaded_root = root_of(loaded);
    const pugi::xml_node written_root = root_of(written);
    // If either side has no root element, there is nothing to carry.
    if (!loaded_root || !written_root) return;
    const pugi::xml_node written_version = version_comment_after(written_root);
    // The loaded version comment is matched only when the written document has one; otherwise it
    // is carried over like any other comment.
    const pugi::xml_node loaded_version =
        written_version ? version_comment_after(loaded_root) : pugi::xml_node();
    // At document level only the root and the version comment have counterparts, so comments and
    // processing instructions keep their side of the root.
    carry_children(written, loaded, [&](pugi::xml_node c) -> std::optional<pugi::xml_node> {
        if (c == loaded_root) return written_root;
        if (c == loaded_version) return written_version;
        return std::nullopt;
    });
    // Fields pair children by name and rank and recurse into them; records pair by position only.
    if (root_children == RootChildren::Fields)
        carry_fields(written_root, loaded_root);
    else
        carry_records(written_root, loaded_root, record_name);
}

// before_records is in increasing index order because record_frame appends with a growing k, so a
// binary search finds the text gathered just before record k, or empty.
std::string_view RecordFrame::before(std::size_t k) const {
    const auto at = std::lower_bound(before_records.begin(), before_records.end(), k,
                                     [](const auto& run, std::size_t index) { return run.first < index; });
    return at != before_records.end() && at->first == k ? std::string_view(at->second) : std::string_view();
}

// With fewer records than were loaded, the text that stood before the missing records goes after
// the last one, ahead of the trailing text. For example, runs at 0 and 3 with count 2 give the run
// at 3 and then after_records.
std::string RecordFrame::after(std::size_t count) const {
    std::string out;
    for (const auto& [k, text] : before_records)
        if (k >= count) out += text;
    return out + after_records;
}

// Gathers a loaded document's content other than records as serialized text, so a writer that
// builds records itself can put it back: the text around the root and its version comment, the
// root's attributes, and runs of non-element nodes keyed by the record they precede.
RecordFrame record_frame(pugi::xml_node loaded) {
    RecordFrame f;
    const pugi::xml_node root = root_of(loaded);
    if (!root) return f;
    const pugi::xml_node version = version_comment_after(root);
    // into moves from before_root to before_version at the root, and to after_version at the
    // version comment, so each non-layout node lands in the slot for its position.
    std::string* into = &f.before_root;
    for (pugi::xml_node n = loaded.first_child(); n; n = n.next_sibling()) {
        if (n == root)
            into = &f.before_version;
        else if (n == version)
            into = &f.after_version;
        else if (!is_layout(n))
            *into += node_text(n);
    }
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
        f.root_attributes.emplace_back(a.name(), a.value());
    std::size_t k = 0;
    std::string run;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (!is_element(n)) {
            if (!is_layout(n)) run += node_text(n);
            continue;
        }
        // A run is stored only when it is non-empty, keyed by k, the number of records seen so
        // far, which is the index of the record it precedes.
        if (!run.empty()) f.before_records.emplace_back(k, std::move(run));
        run.clear();
        ++k;
    }
    // Whatever follows the last record is the trailing text.
    f.after_records = std::move(run);
    return f;
}

// Serializes one node in the same raw UTF-8 format as serialize.
std::string node_text(pugi::xml_node node) {
    struct Appender : pugi::xml_writer {
        std::string out;
        void write(const void* data, std::size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } appender;
    // When the subtree is not legal, it is copied into a temporary document and made legal there,
    // so the caller's node is left as it is.
    if (is_legal_subtree(node)) {
        node.print(appender, "", write_flags, pugi::encoding_utf8);
    } else {
        pugi::xml_document legal;
        make_legal(legal.append_copy(node));
        legal.first_child().print(appender, "", write_flags, pugi::encoding_utf8);
    }
    return std::move(appender.out);
}

} // namespace gw::xml
