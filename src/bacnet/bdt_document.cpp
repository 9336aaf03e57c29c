#include "bacnet/bdt_document.hpp"

namespace gw {

namespace {

constexpr const char* attribute_names[BdtTable::Columns] = {"Enable", "IP_Address", "SubNet_Mask", "Port",
                                                            "Mnemonic"};

void build(pugi::xml_document& doc, const BdtTable& table) {
    pugi::xml_node root = xml::start_document(doc, "BACnet_BDT", true);
    const std::size_t n = table.stored_rows();
    for (std::size_t r = 0; r < n; ++r) {
        pugi::xml_node row = root.append_child("row");
        for (std::size_t c = 0; c < BdtTable::Columns; ++c)
            row.append_attribute(attribute_names[c]).set_value(table.cells[r][c].c_str());
    }
}

} // namespace

BdtTable bdt_from_root(pugi::xml_node root) {
    BdtTable table;
    std::size_t r = 0;
    // Every child takes its row, whatever its kind, so rows keep their positions.
    for (pugi::xml_node n = root.first_child(); n && r < BdtTable::Rows; n = n.next_sibling(), ++r) {
        if (n.type() != pugi::node_element) continue;
        for (std::size_t c = 0; c < BdtTable::Columns; ++c)
            if (auto v = xml::attr_text(n, attribute_names[c])) table.cells[r][c] = *v;
    }
    return table;
}

BdtLoad read_bdt(const std::filesystem::path& file) {
    BdtLoad out;
    xml::Document doc = xml::Document::load(file);
    out.status = doc.status();
    if (doc.status() == xml::LoadStatus::Malformed) out.error = doc.error();
    if (doc.loaded()) out.table = bdt_from_root(doc.root());
    return out;
}

std::string bdt_document_text(const BdtTable& table) {
    pugi::xml_document doc;
    build(doc, table);
    return xml::serialize(doc);
}

std::optional<std::string> write_bdt(const BdtTable& table, const std::filesystem::path& file) {
    pugi::xml_document doc;
    build(doc, table);
    return xml::save(doc, file);
}

} // namespace gw
