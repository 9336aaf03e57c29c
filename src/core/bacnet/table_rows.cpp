/*
 * Row operations on a grid of text cells. insert_row and delete_row shift rows within the fixed
 * row count and clear the freed row. copy_row and paste_row move a row's texts through a
 * clipboard, and paste_check decides beforehand whether a paste may go ahead. enter_next_cell
 * gives the cell Enter moves to.
 */
#include "core/bacnet/table_rows.hpp"

#include <algorithm>

#include "core/common/text.hpp"

namespace gw {

namespace {

void clear_row(std::vector<std::string>& row) {
    for (std::string& cell : row)
        cell.clear();
}

} // namespace

void insert_row(GridCells& cells, std::size_t row) {
    if (row >= cells.size()) return;
    // Copying from the bottom up moves each row before it is overwritten; the last row's texts are
    // lost.
    for (std::size_t r = cells.size() - 1; r > row; --r)
        cells[r] = cells[r - 1];
    // The inserted row is all empty, not the reset texts of a table.
    clear_row(cells[row]);
}

void delete_row(GridCells& cells, std::size_t row) {
    if (row >= cells.size()) return;
    // Rows below `row` move up one place, and the bottom row is then cleared.
    for (std::size_t r = row; r + 1 < cells.size(); ++r)
        cells[r] = cells[r + 1];
    clear_row(cells.back());
}

void copy_row(const GridCells& cells, std::size_t row, std::vector<std::string>& clipboard) {
    if (row >= cells.size()) return;
    clipboard = cells[row];
}

PasteCheck paste_check(const GridCells& cells, std::size_t row, const std::vector<std::string>& clipboard,
                       bool do_copy, const std::vector<std::size_t>& check_columns) {
    // The tests run in this order: nothing copied, then a row out of range or a clipboard of a
    // different width, then any text in a column not listed in check_columns.
    if (!do_copy) return PasteCheck::NotCopied;
    if (row >= cells.size() || cells[row].size() != clipboard.size()) return PasteCheck::BadClipboard;
    const auto& current = cells[row];
    for (std::size_t c = 0; c < current.size(); ++c) {
        if (std::find(check_columns.begin(), check_columns.end(), c) != check_columns.end()) continue;
        if (!trim_view(current[c]).empty()) return PasteCheck::RowInUse;
    }
    return PasteCheck::Ready;
}

void paste_row(GridCells& cells, std::size_t row, const std::vector<std::string>& clipboard) {
    if (row >= cells.size()) return;
    auto& current = cells[row];
    // Only columns present in both the row and the clipboard are written.
    for (std::size_t c = 0; c < current.size() && c < clipboard.size(); ++c)
        current[c] = clipboard[c];
}

GridPosition enter_next_cell(GridPosition current, int rows, int columns) {
    // Column 0 is never entered; a position out of range or in column 0 is returned unchanged.
    if (current.row < 0 || current.row >= rows || current.column <= 0 || current.column >= columns)
        return current;
    if (current.column + 1 < columns) return {current.row, current.column + 1};
    // From the last column the move goes to column 1 of the next row, and from the last row back
    // to row 0: with 10 rows and 5 columns, row 9, column 4 gives row 0, column 1.
    return {current.row + 1 < rows ? current.row + 1 : 0, 1};
}

} // namespace gw
