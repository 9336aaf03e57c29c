// Any bytes handed over as ParGen.xml (a hand-edited or damaged file, one another tool of the family
// wrote): reading must not crash; what reads must come back unchanged after the Set Communication window
// writes it over the input; everything of the input the window does not write (elements, attributes,
// comments, processing instructions, at any depth) must be in the output; and writing over the output
// must give it back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "carried_content.hpp"
#include "core/comm/pargen_document.hpp"
#include "core/common/xml_document.hpp"

namespace {

using gw::fuzz::attributes_of;
using gw::fuzz::others_under;

bool is_text(pugi::xml_node n) {
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// The first element child named `name`.
pugi::xml_node first_named(pugi::xml_node parent, const char* name) {
    return gw::xml::child(parent, name);
}

// `read` and `written` stand for the same value element: its attributes and what it holds besides its text
// must all be there.
void check_value_element(pugi::xml_node read, pugi::xml_node written) {
    if (attributes_of(read) != attributes_of(written)) std::abort();
    const auto text = [](pugi::xml_node n) { return is_text(n); };
    if (others_under(read, text) != others_under(written, text)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input =
        gw::fuzz::in_written_form(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string_view text(input);
    const gw::Loaded<gw::xml::Document> parsed = gw::xml::Document::parse(text);
    if (!parsed.found()) return 0;
    const gw::xml::Document& doc = parsed.value();
    const gw::ParGen read = gw::pargen_from(doc.root());
    pugi::xml_document out;
    gw::build_pargen(out, read, doc.dom());
    const std::string written = gw::xml::serialize(out);
    if (written.find('\0') != std::string::npos) return 0; // a NUL character is no text a person typed
    const gw::Loaded<gw::xml::Document> reparsed = gw::xml::Document::parse(written);
    if (!reparsed.found()) std::abort();
    const gw::xml::Document& again = reparsed.value();
    if (!(gw::pargen_from(again.root()) == read)) std::abort();

    // Nothing the window does not write is lost. The window's own elements are the first of each name it
    // writes; it writes no attribute.
    std::set<std::string> own_names;
    pugi::xml_document fresh;
    gw::build_pargen(fresh, read);
    for (pugi::xml_node n = fresh.first_child().first_child(); n; n = n.next_sibling())
        own_names.insert(n.name());
    const auto own = [&](pugi::xml_node parent) {
        return [&own_names, parent](pugi::xml_node n) {
            return n.type() == pugi::node_element && own_names.count(n.name()) &&
                   first_named(parent, n.name()) == n;
        };
    };
    gw::fuzz::check_around_root(doc.dom(), again.dom());
    const pugi::xml_node in_root = doc.root(), out_root = again.root();
    if (others_under(in_root, own(in_root)) != others_under(out_root, own(out_root))) std::abort();
    for (const std::string& name : own_names)
        if (pugi::xml_node in = first_named(in_root, name.c_str()))
            check_value_element(in, first_named(out_root, name.c_str()));

    // Written over itself, the output stays as it is.
    pugi::xml_document twice;
    gw::build_pargen(twice, read, again.dom());
    if (gw::xml::serialize(twice) != written) std::abort();
    return 0;
}
