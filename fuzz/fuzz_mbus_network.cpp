// Any bytes handed over as M_Bus.xml (an imported file, a hand-edited one): reading must not crash; a
// network that reads must come back unchanged after the window writes it, with every attribute of the
// input - those the window does not edit with their text, its own with theirs unless an older document's
// single ID moved into the two addresses - and every variable's content; each of the window's own
// attributes is written, those the input lacked with the value the window shows; a document that held
// them all reads the same to the images and the EDE file after the save, and a second save changes
// nothing; what lies around the nodes (the root's attributes, the nodes beside them and around the root)
// must be kept; and the written text must be exactly what pugixml would have written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "carried_content.hpp"
#include "core/common/xml_document.hpp"
#include "core/mbus/included_network.hpp"
#include "core/mbus/network_document.hpp"
#include "core/mbus/network_source.hpp"
#include "core/mbus/tree_labels.hpp"

namespace {

using Attribute = std::pair<std::string_view, std::string_view>;

std::vector<Attribute> attributes_of(pugi::xml_node n) {
    std::vector<Attribute> out;
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        out.emplace_back(a.name(), a.value());
    return out;
}

std::vector<pugi::xml_node> elements_under(pugi::xml_node n) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) out.push_back(c);
    return out;
}

std::string content_of(pugi::xml_node n) {
    struct Appender : pugi::xml_writer {
        std::string out;
        void write(const void* data, std::size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } appender;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        c.print(appender, "", pugi::format_raw | pugi::format_no_declaration);
    return appender.out;
}

// The output element must hold the window's own attributes first (each once, in the window's order), then
// every other attribute of the input element in its order. `written` is how many names the window writes.
// Returns whether the input held every one of the window's own attributes.
template <typename Key>
bool check_attributes(pugi::xml_node in, pugi::xml_node out, std::size_t written, bool id_moved) {
    const auto own_key = [&](std::string_view name) -> std::size_t {
        for (std::size_t k = 0; k < written; ++k)
            if (gw::attribute_name(static_cast<Key>(k)) == name) return k;
        return written;
    };
    std::vector<bool> seen(written, false), held(written, false), out_has(written, false);
    std::vector<Attribute> in_own(written), in_other;
    for (const Attribute& a : attributes_of(in)) {
        const std::size_t k = own_key(a.first);
        if (k < written && !seen[k]) {
            seen[k] = held[k] = true;
            in_own[k] = a;
        } else if (!(id_moved && a.first == "ID")) {
            in_other.push_back(a);
        }
    }
    const std::vector<Attribute> got = attributes_of(out);
    std::size_t i = 0;
    std::size_t last = 0;
    for (; i < got.size(); ++i) {
        const std::size_t k = own_key(got[i].first);
        if (k == written || (i > 0 && k < last)) break; // the window's own end here
        last = k + 1;
        out_has[k] = true;
        if constexpr (std::is_same_v<Key, gw::NodeAttribute>)
            if (id_moved &&
                (static_cast<Key>(k) == Key::ID_Primary || static_cast<Key>(k) == Key::ID_Secondary)) {
                seen[k] = false; // written from the ID
                continue;
            }
        if (!held[k]) continue; // missing from the input: written with the value the window shows
        if (!seen[k] || got[i].second != in_own[k].second) std::abort(); // an own attribute changed
        seen[k] = false;
    }
    bool held_all = true;
    for (std::size_t k = 0; k < written; ++k) {
        if (seen[k]) std::abort();     // an own attribute of the input was dropped
        if (!out_has[k]) std::abort(); // the window writes every one of its own
        held_all = held_all && held[k];
    }
    if (std::vector<Attribute>(got.begin() + static_cast<std::ptrdiff_t>(i), got.end()) != in_other)
        std::abort(); // another attribute was dropped, changed or moved
    return held_all;
}

bool has_nul(std::string_view s) {
    return s.find('\0') != std::string_view::npos;
}

bool holds_nul(const gw::KeptFromDocument& k) {
    for (const auto& o : k.own_texts)
        if (has_nul(o.text)) return true;
    for (const auto& [name, value] : k.attributes)
        if (has_nul(name) || has_nul(value)) return true;
    return has_nul(k.content);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    // Whatever the input holds, the network is written well-formed.
    if (const gw::Loaded<gw::NetworkDocument> r = gw::read_network_text(raw, "M_Bus.xml"); r.ok()) {
        const gw::Loaded<gw::xml::Document> out = gw::xml::Document::parse(gw::network_xml(r->nodes, r->frame));
        if (!out.found() || !gw::xml::is_legal_subtree(out->dom())) std::abort();
    }
    const std::string legal = gw::fuzz::in_written_form(raw);
    const std::string_view text(legal);
    const gw::Loaded<gw::NetworkDocument> r = gw::read_network_text(text, "M_Bus.xml");
    if (!r.ok()) {
        if (!r->nodes.empty()) std::abort(); // nothing half-read is handed on
        return 0;
    }
    for (const gw::Meter& n : r->nodes) {
        (void)gw::node_label(n);
        for (const gw::MeterValue& v : n.values)
            (void)gw::variable_label(v);
    }
    // Texts holding a NUL character cannot be attribute values; such input is not a network a writer made.
    for (const gw::Meter& n : r->nodes) {
        if (has_nul(n.Description) || holds_nul(n.kept)) return 0;
        for (const gw::MeterValue& v : n.values)
            if (has_nul(v.Description) || has_nul(v.VIF_ASCII) || holds_nul(v.kept)) return 0;
    }
    const std::string written = gw::network_xml(r->nodes, r->frame);
    const gw::Loaded<gw::NetworkDocument> again = gw::read_network_text(written, "M_Bus.xml");
    if (!again.ok() || again->nodes != r->nodes || again->frame != r->frame) std::abort();
    // The text writer must give exactly pugixml's serialisation of the same document.
    const gw::Loaded<gw::xml::Document> reparsed = gw::xml::Document::parse(written);
    if (!reparsed.found()) std::abort();
    const gw::xml::Document& out = reparsed.value();
    if (gw::xml::serialize(out.dom()) != written) std::abort();

    // Every attribute and every variable's content of the input is in the output.
    const gw::Loaded<gw::xml::Document> input = gw::xml::Document::parse(text);
    const gw::xml::Document& in = input.value();
    const gw::NetworkSource in_source(in.root());
    gw::fuzz::check_around_root(in.dom(), out.dom());
    const auto element = [](pugi::xml_node n) { return n.type() == pugi::node_element; };
    if (gw::fuzz::others_under(in.root(), element) != gw::fuzz::others_under(out.root(), element))
        std::abort();
    const std::vector<pugi::xml_node> in_nodes = elements_under(in.root());
    const std::vector<pugi::xml_node> out_nodes = elements_under(out.root());
    if (in_nodes.size() != out_nodes.size()) std::abort();
    bool held_all = true;
    for (std::size_t i = 0; i < in_nodes.size(); ++i) {
        const bool id_moved = gw::node_addressing(in_source.nodes()[i]).from_id;
        held_all &= check_attributes<gw::NodeAttribute>(
            in_nodes[i], out_nodes[i], static_cast<std::size_t>(gw::NodeAttribute::IN_VarType) + 1, id_moved);
        const std::vector<pugi::xml_node> in_vars = elements_under(in_nodes[i]);
        const std::vector<pugi::xml_node> out_vars = elements_under(out_nodes[i]);
        if (in_vars.size() != out_vars.size()) std::abort();
        for (std::size_t v = 0; v < in_vars.size(); ++v) {
            held_all &= check_attributes<gw::VariableAttribute>(in_vars[v], out_vars[v],
                                                                gw::VariableAttributeCount, false);
            if (content_of(in_vars[v]) != content_of(out_vars[v])) std::abort();
        }
    }

    // A document that held every attribute reads the same to the images and the EDE file after the save;
    // one that lacked some now holds what the window showed, and saving it again changes nothing.
    if (held_all && gw::included_network(in_source) != gw::included_network(gw::NetworkSource(out.root())))
        std::abort();
    if (gw::network_xml(again->nodes, again->frame) != written) std::abort();
    return 0;
}
