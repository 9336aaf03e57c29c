// Any bytes handed over as M_Bus.xml, ParGen.xml or BACnet_BDT.xml: reading must not crash, every EDE record
// must keep its eight fields whatever the names hold, and a stored table must read back as it was written.
// A table the window edits (at most ten rows), saved over the input as OK saves it, must keep everything of
// the input the window does not show: each stored row's other attributes, the root's attributes, the nodes
// between the rows and around the root; and saving over the output must give it back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bacnet/bdt_document.hpp"
#include "bacnet/ede_file.hpp"
#include "bacnet/ede_network.hpp"
#include "bacnet/ede_rows.hpp"
#include "carried_content.hpp"
#include "common/text.hpp"

namespace {

// Splits the file as a reader of the format does (double quotes protect ";" and line breaks) and checks
// that every record holds the seven fields and the empty one after the last ";".
void check_records(std::string_view text) {
    std::size_t fields = 1;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"')
                    ++i;
                else
                    quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            ++fields;
        } else if (c == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n' || fields != 8) std::abort();
            ++i;
            fields = 1;
        } else if (c == '\n') {
            std::abort();
        }
    }
    if (quoted || fields != 1) std::abort(); // the file ends with a complete record
}

const std::vector<std::string_view> columns = {"Enable", "IP_Address", "SubNet_Mask", "Port", "Mnemonic"};

std::vector<pugi::xml_node> rows_of(pugi::xml_node root) {
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) rows.push_back(n);
    return rows;
}

void check_table(const gw::xml::Document& doc) {
    const gw::BdtTable table = gw::bdt_from_root(doc.root());
    const gw::BdtTable saved = table.compacted();
    const std::string written = gw::bdt_document_text(saved, doc.dom());
    const gw::Loaded<gw::xml::Document> reparsed = gw::xml::Document::parse(written);
    if (!reparsed.found()) std::abort();
    const gw::xml::Document& back = reparsed.value();
    const gw::BdtTable again = gw::bdt_from_root(back.root());
    for (std::size_t r = 0; r < saved.stored_rows(); ++r)
        if (again.cells[r] != saved.cells[r] || again.other_attributes[r] != saved.other_attributes[r])
            std::abort();

    const std::vector<pugi::xml_node> in_rows = rows_of(doc.root());
    if (in_rows.size() > gw::BdtTable::Rows) return; // the window does not take such a file
    gw::fuzz::check_around_root(doc.dom(), back.dom());
    const auto element = [](pugi::xml_node n) { return n.type() == pugi::node_element; };
    if (gw::fuzz::others_under(doc.root(), element) != gw::fuzz::others_under(back.root(), element))
        std::abort();
    // Each row with an address: its five attributes, then all its others in their order.
    const std::vector<pugi::xml_node> out_rows = rows_of(back.root());
    std::size_t k = 0;
    for (std::size_t r = 0; r < in_rows.size(); ++r) {
        if (gw::trim_view(table.cells[r][gw::BdtTable::IP_Address]).empty()) continue; // not stored
        if (k >= out_rows.size()) std::abort();
        const auto got = gw::fuzz::attributes_of(out_rows[k++]);
        if (got.size() < columns.size()) std::abort();
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (got[c].first != columns[c] || got[c].second != table.cells[r][c]) std::abort();
        if (gw::xml::Attributes(got.begin() + 5, got.end()) != gw::xml::other_attributes(in_rows[r], columns))
            std::abort();
    }
    if (k != out_rows.size()) std::abort();
    if (gw::bdt_document_text(again.compacted(), back.dom()) != written) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const auto network = gw::parse_ede_network(bytes);
    const auto params = gw::parse_ede_parameters(bytes);
    const auto rows = gw::build_ede_rows(params.value(), network.value());
    if (rows.size() < 4) std::abort();
    check_records(gw::ede_file_text(std::string(bytes.substr(0, 64)), rows, gw::LocalTime{}));

    const gw::Loaded<gw::xml::Document> doc = gw::xml::Document::parse(bytes);
    if (doc.found()) check_table(doc.value());
    return 0;
}
