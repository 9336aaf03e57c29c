// Any bytes handed over as M_Bus.xml, ParGen.xml or BACnet_BDT.xml: reading must not crash, every EDE record
// must keep its eight fields whatever the names hold, and a stored table must read back as it was written.
// A table the window edits (at most ten rows), saved over the input as OK saves it, must keep everything of
// the input the window does not show: each stored row's other attributes and what it holds, the rows
// without an address (after the stored ones) and the elements that are not rows, as they were, the root's
// attributes, the nodes between the rows and around the root; and saving over the output must give it
// back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/bacnet/bdt_document.hpp"
#include "core/bacnet/bdt_schema.hpp"
#include "core/bacnet/ede_file.hpp"
#include "core/bacnet/ede_network.hpp"
#include "core/bacnet/ede_rows.hpp"
#include "carried_content.hpp"
#include "core/common/text.hpp"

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

const std::vector<std::string_view> columns(gw::bdt_schema::columns.begin(), gw::bdt_schema::columns.end());

std::vector<pugi::xml_node> rows_of(pugi::xml_node root) {
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (gw::bdt_schema::is_row(n)) rows.push_back(n);
    return rows;
}

bool has_address(pugi::xml_node row) {
    return !gw::trim_view(gw::xml::attr_text_or(row, "IP_Address", "")).empty();
}

std::vector<std::string> held_by(pugi::xml_node n) {
    std::vector<std::string> out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        out.push_back(gw::fuzz::copied_text(c));
    return out;
}

void check_table(const gw::xml::Document& doc) {
    const gw::BdtTable table = gw::bdt_from_root(doc.root());
    const gw::BdtTable saved = table.compacted();
    const std::string written = gw::bdt_document_text(saved, doc.dom());
    const gw::Loaded<gw::xml::Document> reparsed = gw::xml::Document::parse(written);
    if (!reparsed.found()) std::abort();
    const gw::xml::Document& back = reparsed.value();
    const gw::BdtTable again = gw::bdt_from_root(back.root());
    for (std::size_t r = 0; r < gw::BdtTable::Rows; ++r)
        if (again.cells[r] != saved.cells[r] || again.other_attributes(r) != saved.other_attributes(r))
            std::abort();

    const std::vector<pugi::xml_node> in_rows = rows_of(doc.root());
    if (in_rows.size() > gw::BdtTable::Rows) return; // the window does not take such a file
    gw::fuzz::check_around_root(doc.dom(), back.dom());
    // Under the root, everything but the rows with an address stays: other nodes, elements of other names,
    // and the rows without an address, as they were.
    const auto stored = [](pugi::xml_node n) { return gw::bdt_schema::is_row(n) && has_address(n); };
    if (gw::fuzz::others_under(doc.root(), stored) != gw::fuzz::others_under(back.root(), stored))
        std::abort();
    // Each row with an address: its five attributes, then all its others in their order, then what it held.
    const std::vector<pugi::xml_node> out_rows = rows_of(back.root());
    if (out_rows.size() != in_rows.size()) std::abort();
    std::size_t k = 0;
    for (pugi::xml_node in : in_rows) {
        if (!has_address(in)) continue;
        const pugi::xml_node out = out_rows[k++];
        const auto got = gw::fuzz::attributes_of(out);
        if (got.size() < columns.size()) std::abort();
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (got[c].first != columns[c] ||
                got[c].second != gw::xml::attr_text_or(in, columns[c], c ? "" : "Y"))
                std::abort();
        if (gw::xml::Attributes(got.begin() + 5, got.end()) != gw::xml::other_attributes(in, columns))
            std::abort();
        if (held_by(out) != held_by(in)) std::abort();
    }
    // The rows without an address come after those with one.
    for (; k < out_rows.size(); ++k)
        if (has_address(out_rows[k])) std::abort();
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

    const gw::Loaded<gw::xml::Document> doc = gw::xml::Document::parse(gw::fuzz::in_written_form(bytes));
    if (doc.found()) check_table(doc.value());
    return 0;
}
