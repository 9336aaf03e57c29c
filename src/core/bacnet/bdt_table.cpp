/*
 * Keeps the broadcast distribution table's ten rows of five texts together with a copy of the
 * element each row was read from, so that a save can write back what the grid does not show.
 * read_row fills a row and stores its copy. element, other_attributes and kept_as_read compare a
 * row's cells with that copy. compacted builds the table as saved from those tests. insert_row and
 * delete_row shift the cells and the copies together, and check_bdt_rows validates the enabled
 * rows that have an address.
 */
#include "core/bacnet/bdt_table.hpp"

#include <algorithm>
#include <iterator>

#include "core/bacnet/bdt_schema.hpp"
#include "core/bacnet/ipv4.hpp"
#include "core/common/parse_int.hpp"
#include "core/common/text.hpp"
#include "core/lang/messages.hpp"

namespace gw {

namespace {

// The text of a reset row, and the default for each attribute an element lacks; its five entries
// follow the Column order, so Enable defaults to "Y".
const std::vector<std::string> reset_row = {"Y", "", "", "", ""};

// The schema's attribute names as a vector indexed by Column, the form xml::other_attributes takes
// to tell the table's attributes from the rest.
const std::vector<std::string_view> column_names(bdt_schema::columns.begin(), bdt_schema::columns.end());

// A cell of spaces only counts as no address, because the text is trimmed before the test.
bool has_address(const std::vector<std::string>& row) {
    return !trim_view(row[BdtTable::IP_Address]).empty();
}

std::vector<std::string> cells_of(pugi::xml_node element) {
    // Starting from the reset row means a missing attribute leaves "Y" for Enable and an empty
    // text for the other columns.
    std::vector<std::string> row = reset_row;
    for (std::size_t c = 0; c < BdtTable::Columns; ++c)
        if (auto v = xml::attr_text(element, column_names[c])) row[c] = *v;
    return row;
}

} // namespace

BdtTable::BdtTable() : cells(Rows, reset_row) {
    // Ties the Column enum to the schema, so adding a column in one place without the other fails
    // to compile.
    static_assert(Columns == bdt_schema::columns.size(), "one attribute per column");
}

void BdtTable::read_row(std::size_t row, pugi::xml_node element) {
    // A row past the table is ignored, so the cells and the copies keep their fixed size.
    if (row >= Rows) return;
    cells[row] = cells_of(element);
    // The element is copied into a document of its own, so it outlives the source document;
    // compacted shares this pointer rather than copying it.
    auto copy = std::make_shared<pugi::xml_document>();
    copy->append_copy(element);
    read_from[row] = std::move(copy);
}

pugi::xml_node BdtTable::element(std::size_t row) const {
    return row < Rows && read_from[row] ? read_from[row]->first_child() : pugi::xml_node();
}

xml::Attributes BdtTable::other_attributes(std::size_t row) const {
    const pugi::xml_node e = element(row);
    return e ? xml::other_attributes(e, column_names) : xml::Attributes{};
}

std::size_t BdtTable::stored_rows() const {
    std::size_t n = 0;
    // Counting stops at the first row with a blank address: addresses in rows 0, 1 and 3 give 2.
    while (n < Rows && has_address(cells[n]))
        ++n;
    return n;
}

bool BdtTable::kept_as_read(std::size_t row) const {
    const pugi::xml_node e = element(row);
    // Any edit to a cell makes the cells differ from what cells_of reads again from the copy, so
    // an edited row is no longer kept as read.
    return e && !has_address(cells[row]) && cells[row] == cells_of(e);
}

// Both passes take rows without overlap, because kept_as_read requires no address, so `to` stays
// within Rows. For example, addresses in rows 2 and 5 and row 7 kept as read give output rows 0 to
// 2 from rows 2, 5 and 7, with rows 3 to 9 reset.
BdtTable BdtTable::compacted() const {
    BdtTable out;
    std::size_t to = 0;
    const auto take = [&](std::size_t r) {
        out.cells[to] = cells[r];
        out.read_from[to++] = read_from[r];
    };
    for (std::size_t r = 0; r < Rows; ++r)
        if (has_address(cells[r])) take(r);
    for (std::size_t r = 0; r < Rows; ++r)
        if (kept_as_read(r)) take(r);
    return out;
}

std::vector<std::size_t> BdtTable::rows_without_address() const {
    std::vector<std::size_t> out;
    for (std::size_t r = 0; r < Rows; ++r) {
        const auto& row = cells[r];
        if (has_address(row) || kept_as_read(r)) continue;
        const pugi::xml_node e = element(r);
        // An element with extra attributes or with child nodes holds more than the grid shows.
        const bool unseen = e && (!other_attributes(r).empty() || e.first_child());
        // Only Subnet Mask, Port and Mnemonic are tested, since Enable holds "Y" even in a reset
        // row.
        const bool typed = std::any_of(row.begin() + SubNet_Mask, row.end(),
                                       [](const std::string& cell) { return !trim_view(cell).empty(); });
        if (unseen || typed) out.push_back(r);
    }
    return out;
}

void BdtTable::insert_row(std::size_t row) {
    if (row >= Rows) return;
    gw::insert_row(cells, row);
    // Rotating the last copy to `row` and then resetting it mirrors gw::insert_row: the bottom
    // row's element is dropped, and the new row has none.
    std::rotate(read_from.begin() + static_cast<std::ptrdiff_t>(row), read_from.end() - 1, read_from.end());
    read_from[row].reset();
}

void BdtTable::delete_row(std::size_t row) {
    if (row >= Rows) return;
    gw::delete_row(cells, row);
    // Rotating left by one and resetting the last entry keeps each copy beside its cells as they
    // move up.
    std::rotate(read_from.begin() + static_cast<std::ptrdiff_t>(row),
                read_from.begin() + static_cast<std::ptrdiff_t>(row) + 1, read_from.end());
    read_from.back().reset();
}

CheckResult check_bdt_rows(const BdtTable& table) {
    for (std::size_t r = 0; r < BdtTable::Rows; ++r) {
        // Rows are reported numbered from 1, in the form the messages use.
        const int row = static_cast<int>(r) + 1;
        if (trim_view(table.at(r, BdtTable::IP_Address)).empty()) continue;
        // Enable is compared after upper-casing, so "y" counts as enabled.
        if (to_upper_ascii(table.at(r, BdtTable::Enable)) != "Y") continue;
        if (!check_ipv4(table.at(r, BdtTable::IP_Address)).valid)
            return CheckResult::fails_in_row(row, msg::BdtIpAddressInvalid);
        if (!check_ipv4(table.at(r, BdtTable::SubNet_Mask)).valid)
            return CheckResult::fails_in_row(row, msg::BdtSubnetMaskInvalid);
        // Text that does not parse falls back to -1 and so fails the range test, like an empty
        // Port.
        const std::int64_t port = parse_int_or(table.at(r, BdtTable::Port), -1);
        if (port < 0 || port > 65535) return CheckResult::fails_in_row(row, msg::BdtPortRange);
    }
    return {};
}

} // namespace gw
