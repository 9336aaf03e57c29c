/*
 * Reads and writes the BACnet BDT table document. Reading collects the root's row elements in
 * order, refuses a file with more rows than BdtTable::Rows, and fills the table from them. Writing
 * rebuilds the document from scratch. Each stored row gets its column attributes, its other
 * attributes and a copy of its element's children. The later rows kept as read are copied whole,
 * and carry_through then restores the rest of the replaced document around the rows.
 */
#include "core/bacnet/bdt_document.hpp"

#include <vector>

#include "core/bacnet/bdt_schema.hpp"
#include "core/common/paths.hpp"

namespace gw {

namespace {

std::vector<pugi::xml_node> rows_of(pugi::xml_node root) {
    std::vector<pugi::xml_node> rows;
    // Only elements bdt_schema::is_row accepts take an index; comments and other elements do not
    // shift the row numbering.
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (bdt_schema::is_row(n)) rows.push_back(n);
    return rows;
}

void write_row(pugi::xml_node root, const BdtTable& table, std::size_t r) {
    pugi::xml_node row = root.append_child(std::string(bdt_schema::row).c_str());
    // Column attributes come first, in bdt_schema::columns order, followed by the row's other
    // attributes.
    for (std::size_t c = 0; c < BdtTable::Columns; ++c)
        row.append_attribute(std::string(bdt_schema::columns[c]).c_str())
            .set_value(table.cells[r][c].c_str());
    for (const auto& [name, value] : table.other_attributes(r))
        row.append_attribute(name.c_str()).set_value(value.c_str());
    // The element's children are copied, so nested content the grid does not show survives a save.
    for (pugi::xml_node held = table.element(r).first_child(); held; held = held.next_sibling())
        row.append_copy(held);
}

void build(pugi::xml_document& doc, const BdtTable& table, pugi::xml_node loaded) {
    pugi::xml_node root = xml::start_document(doc, bdt_schema::root, true);
    const std::size_t n = table.stored_rows();
    for (std::size_t r = 0; r < n; ++r)
        write_row(root, table, r);
    // Rows beyond the stored ones are written only when kept as read, as exact copies of their
    // elements.
    for (std::size_t r = n; r < BdtTable::Rows; ++r)
        if (table.kept_as_read(r)) root.append_copy(table.element(r));
    // Carries the loaded document's non-row content back into place; with a null node there is
    // nothing to carry.
    xml::carry_through(doc, loaded, xml::RootChildren::Records, bdt_schema::row);
}

} // namespace

BdtTable bdt_from_root(pugi::xml_node root) {
    BdtTable table;
    const std::vector<pugi::xml_node> rows = rows_of(root);
    for (std::size_t r = 0; r < rows.size() && r < BdtTable::Rows; ++r)
        table.read_row(r, rows[r]);
    return table;
}

Loaded<BdtTable> read_bdt(const std::filesystem::path& file) {
    const Loaded<xml::Document> doc = xml::Document::load(file);
    if (!doc.found()) return Loaded<BdtTable>::unread(doc);
    // Rows are counted before anything is read, so a file with 11 rows fails with "holds 11 rows"
    // instead of being silently cut to the table's size.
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
    // The file is loaded again at write time to carry its other content; when it is missing, the
    // node is null and only the table is written.
    build(doc, table, before.found() ? pugi::xml_node(before->dom()) : pugi::xml_node());
    return xml::save(doc, file);
}

} // namespace gw
