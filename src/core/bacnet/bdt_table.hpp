#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/bacnet/table_rows.hpp"
#include "core/common/check_result.hpp"
#include "core/common/xml_document.hpp"

namespace gw {

// The Broadcast Distribution Table as the window edits it: always 10 rows of five texts.
struct BdtTable {
    static constexpr std::size_t Rows = 10;
    enum Column : std::size_t { Enable, IP_Address, SubNet_Mask, Port, Mnemonic, Columns };

    // The reset table: every row enabled ("Y"), everything else empty.
    BdtTable();

    GridCells cells; // [row][column]
    // [row]: the element the row was read from (a copy), null for a row the file did not hold. It moves with
    // its row, and what the grid does not show of it (attributes beyond the five, what it holds) is written
    // with the row.
    std::vector<std::shared_ptr<const pugi::xml_document>> read_from =
        std::vector<std::shared_ptr<const pugi::xml_document>>(Rows);

    std::string& at(std::size_t row, Column column) { return cells[row][column]; }
    const std::string& at(std::size_t row, Column column) const { return cells[row][column]; }

    // Fills `row` from a row element: each cell from its attribute (the reset text where it is missing),
    // and keeps a copy of the element.
    void read_row(std::size_t row, pugi::xml_node element);
    // The element `row` was read from; null when none.
    pugi::xml_node element(std::size_t row) const;
    // The attributes of that element beyond the five columns (another product's), in order.
    xml::Attributes other_attributes(std::size_t row) const;

    // The rows that are stored: from the first downwards, up to the first whose IP Address is empty
    // after trimming.
    std::size_t stored_rows() const;

    // A row without an IP Address read from an element and still showing what the element holds: it is
    // not the table's to store, and a save writes its element back as it was, after the stored rows.
    bool kept_as_read(std::size_t row) const;

    // The table as it is saved: every row with an IP Address, in order, moved up over the rows without
    // one, so that none of them is left below a gap; then the rows kept as read; the rows freed at the
    // bottom are reset.
    BdtTable compacted() const;

    // The rows (from 0) without an IP Address that a save would lose: rows holding text, or read from an
    // element holding more than the grid shows, and no longer as read.
    std::vector<std::size_t> rows_without_address() const;

    // Insert Row and Delete Row (table_rows.hpp), moving each row's element with it.
    void insert_row(std::size_t row);
    void delete_row(std::size_t row);

    bool operator==(const BdtTable&) const = default;
};

// The first row that fails validation: its number (1..10) and the index of the text that says why
// (msg::BdtIpAddressInvalid, msg::BdtSubnetMaskInvalid, msg::BdtPortRange). Rows without an IP Address
// and rows not enabled are not checked.
CheckResult check_bdt_rows(const BdtTable& table);

} // namespace gw
