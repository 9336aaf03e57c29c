// Any bytes handed over as M_Bus.xml (an imported file, a hand-edited one): reading must not crash, a
// network that reads must come back unchanged after the window writes it, and the written text must be
// exactly what pugixml would have written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mbus/network_document.hpp"
#include "mbus/tree_labels.hpp"
#include "project/xml_document.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const gw::NetworkRead r = gw::read_network_text(text, "M_Bus.xml");
    if (!r.ok()) {
        if (!r.nodes.empty()) std::abort(); // nothing half-read is handed on
        return 0;
    }
    for (const gw::TNodo& n : r.nodes) {
        (void)gw::node_label(n);
        for (const gw::TVariabile& v : n.Var_List)
            (void)gw::variable_label(v);
    }
    // Texts holding a NUL character cannot be attribute values; such input is not a network a writer made.
    const auto has_nul = [](const std::string& s) { return s.find('\0') != std::string::npos; };
    for (const gw::TNodo& n : r.nodes) {
        if (has_nul(n.Description)) return 0;
        for (const gw::TVariabile& v : n.Var_List)
            if (has_nul(v.Description) || has_nul(v.VIF_ASCII)) return 0;
    }
    const std::string written = gw::network_xml(r.nodes);
    const gw::NetworkRead again = gw::read_network_text(written, "M_Bus.xml");
    if (!again.ok() || again.nodes != r.nodes) std::abort();
    // The text writer must give exactly pugixml's serialisation of the same document.
    gw::xml::Document doc = gw::xml::Document::parse(written);
    if (!doc.loaded() || gw::xml::serialize(doc.dom()) != written) std::abort();
    return 0;
}
