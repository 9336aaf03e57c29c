// What a save must carry through of the document it replaces, collected so that a fuzz target can compare
// the document read with the one written. Kept nodes are compared as sets of their texts: they stay in
// their place where the document follows the writer's order, and only move where a hand-edited document
// does not.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/text.hpp"
#include "core/common/xml_document.hpp"
#include "core/common/xml_text.hpp"

namespace gw::fuzz {

// A save writes each character a document cannot hold (a control character, a byte that is not UTF-8) as
// its stand-in (common/xml_text.hpp). The targets check what a save keeps against the input in that form:
// the input itself when it holds none, else the input written with its stand-ins.
inline std::string in_written_form(std::string_view input) {
    const Loaded<xml::Document> parsed = xml::Document::parse(input);
    if (!parsed.found() || xml::is_legal_subtree(parsed->dom())) return std::string(input);
    return xml::serialize(parsed->dom());
}

inline bool is_layout(pugi::xml_node n) {
    if (n.type() != pugi::node_pcdata) return false;
    for (const char* c = n.value(); *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') return false;
    return true;
}

inline std::vector<std::pair<std::string, std::string>> attributes_of(pugi::xml_node n) {
    std::vector<std::pair<std::string, std::string>> out;
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        out.emplace_back(a.name(), a.value());
    return out;
}

// How a node is written once copied: a processing instruction read with empty data ("<?p ?>") is written
// without the blank, which is not part of the instruction; a kept node is always a copy.
inline std::string copied_text(pugi::xml_node n) {
    pugi::xml_document copy;
    return xml::node_text(copy.append_copy(n));
}

// The children of `parent` for which `own` is false, layout blanks left out. Texts are taken together, as
// their characters: two texts that a dropped node separated are one text once written.
struct Others {
    std::multiset<std::string> nodes;
    std::string text_characters;
    bool operator==(const Others&) const = default;
};
inline Others others_under(pugi::xml_node parent, const std::function<bool(pugi::xml_node)>& own) {
    Others out;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (is_layout(c) || own(c)) continue;
        if (c.type() == pugi::node_pcdata)
            out.text_characters += c.value();
        else
            out.nodes.insert(copied_text(c));
    }
    std::sort(out.text_characters.begin(), out.text_characters.end());
    return out;
}

// The top-level nodes other than the root and the version comment after it.
inline Others others_at_top(pugi::xml_node document) {
    const pugi::xml_node root = xml::root_of(document);
    pugi::xml_node version;
    for (pugi::xml_node n = root.next_sibling(); n && !version; n = n.next_sibling())
        if (n.type() == pugi::node_comment && trim_view(n.value()).starts_with("SW_VERSION")) version = n;
    return others_under(document, [&](pugi::xml_node n) { return n == root || n == version; });
}

// Aborts unless `written` holds everything of `read` around its root: the top-level nodes and the root's
// attributes (the writers write none of their own on the root).
inline void check_around_root(pugi::xml_node read, pugi::xml_node written) {
    if (others_at_top(read) != others_at_top(written)) std::abort();
    if (attributes_of(xml::root_of(read)) != attributes_of(xml::root_of(written))) std::abort();
}

} // namespace gw::fuzz
