/*
 * Reads and writes the BACnet_BDT document for a BdtTable. rows_of lists the root's element
 * children, bdt_from_root fills up to Rows table rows from their five named attributes and keeps
 * every other attribute per row, and build writes one "row" element per stored row. read_bdt
 * refuses a file with more element rows than the table holds, so no row is silently dropped.
 * bdt_document_text and write_bdt both hand an earlier document to build, which passes it to
 * xml::carry_through.
 */
#include "bacnet/bdt_document.hpp"

#include <vector>

#include "common/paths.hpp"

namespace gw {

namespace {

// Position c names column c (Enable is 0 … Mnemonic is 4); the static_assert in build ties the
// count to BdtTable::Columns.
const std::vector<std::string_view> attribute_names = {"Enable", "IP_Address", "SubNet_Mask", "Port",
                                                       "Mnemonic"};

// Only element children count, so comments or text between rows do not shift which element fills
// which row.
std::vector<pugi::xml_node> rows_of(pugi::xml_node root) {
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) rows.push_back(n);
    return rows;
}

void build(pugi::xml_document& doc, const BdtTable& table, pugi::xml_node loaded) {
    static_assert(BdtTable::Columns == 5, "one attribute name per column");
    pugi::xml_node root = xml::start_document(doc, "BACnet_BDT", true);
    const std::size_t n = table.stored_rows();
    // Only the rows before the first empty IP Address are written; a row below that gap is not
    // written even when it holds text.
    for (std::size_t r = 0; r < n; ++r) {
        pugi::xml_node row = root.append_child("row");
        for (std::size_t c = 0; c < BdtTable::Columns; ++c)
            row.append_attribute(std::string(attribute_names[c]).c_str())
                .set_value(table.cells[r][c].c_str());
        // The extra attributes follow the five columns, in the order they were read.
        for (const auto& [name, value] : table.other_attributes[r])
            row.append_attribute(name.c_str()).set_value(value.c_str());
    }
    xml::carry_through(doc, loaded, xml::RootChildren::Records);
}

} // namespace

BdtTable bdt_from_root(pugi::xml_node root) {
    BdtTable table;
    const std::vector<pugi::xml_node> rows = rows_of(root);
    // Stops at Rows, so this function alone drops extra elements; read_bdt rejects such files
    // before calling it.
    for (std::size_t r = 0; r < rows.size() && r < BdtTable::Rows; ++r) {
        for (std::size_t c = 0; c < BdtTable::Columns; ++c)
            if (auto v = xml::attr_text(rows[r], attribute_names[c])) table.cells[r][c] = *v;
        table.other_attributes[r] = xml::other_attributes(rows[r], attribute_names);
    }
    return table;
}

Loaded<BdtTable> read_bdt(const std::filesystem::path& file) {
    const Loaded<xml::Document> doc = xml::Document::load(file);
    if (!doc.found()) return Loaded<BdtTable>::unread(doc);
    // For example, a file with 12 row elements fails with a message naming 12 and 10.
    if (const std::size_t rows = rows_of(doc->root()).size(); rows > BdtTable::Rows)
        return Loaded<BdtTable>::failure(
            "\"" + path_utf8(file) + "\" holds " + std::to_string(rows) + " rows; the table holds " +
            std::to_string(BdtTable::Rows) +
            ". Remove the rows beyond the tenth from the file before editing the table here.");
    return Loaded<BdtTable>::read(bdt_from_root(doc->root()));
}

std::string bdt_document_text(const BdtTable& table, pugi::xml_node loaded) {
    pugi::xml_document doc;
    build(doc, table, loaded);
    return xml::serialize(doc);
}

Status write_bdt(const BdtTable& table, const std::filesystem::path& file) {
    const Loaded<xml::Document> before = xml::Document::load(file);
    pugi::xml_document doc;
    // When no earlier file is found, an empty node is passed and nothing is carried through.
    build(doc, table, before.found() ? pugi::xml_node(before->dom()) : pugi::xml_node());
    return xml::save(doc, file);
}

} // namespace gw
