#pragma once

#include "bacnet/table_rows.hpp"
#include "common/check_result.hpp"
#include "common/xml_document.hpp"
#include <cstddef>

namespace gw {

// The Broadcast Distribution Table as the window edits it: always 10 rows of five texts.
struct BdtTable {
    static constexpr std::size_t Rows = 10;
    enum Column : std::size_t { Enable, IP_Address, SubNet_Mask, Port, Mnemonic, Columns };

    // The reset table: every row enabled ("Y"), everything else empty.
    BdtTable();

    GridCells cells; // [row][column]
    // [row]: the attributes the row's element holds beyond the five columns (another product's), in their
    // order. They move with the row and are written after its five.
    std::vector<xml::Attributes> other_attributes = std::vector<xml::Attributes>(Rows);

    std::string& at(std::size_t row, Column column) { return cells[row][column]; }
    const std::string& at(std::size_t row, Column column) const { return cells[row][column]; }

    // The rows that are stored: from the first downwards, up to the first whose IP Address is empty
    // after trimming.
    std::size_t stored_rows() const;

    // The table as it is saved: every row with an IP Address, in order, moved up over the rows without
    // one, so that none of them is left below a gap; the rows freed at the bottom are reset.
    BdtTable compacted() const;

    // The rows (from 0) that hold text or other attributes but no IP Address: they cannot be stored.
    std::vector<std::size_t> rows_without_address() const;

    // Insert Row and Delete Row (table_rows.hpp), moving each row's other attributes with it.
    void insert_row(std::size_t row);
    void delete_row(std::size_t row);
};

// The first row that fails validation: its number (1..10) and the index of the text that says why
// (2126 IP Address, 2127 SubNet Mask, 2128 Port). Rows without an IP Address and rows not enabled
// are not checked.
CheckResult Controllo_dati(const BdtTable& table);

} // namespace gw
