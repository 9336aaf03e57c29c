#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gw {

// The editable cells of a grid with a fixed number of rows: one vector of texts per data row, holding
// the grid's columns 1..n (column 0, the row number, is not data). Rows are numbered from 0 here.
using GridCells = std::vector<std::vector<std::string>>;

// Insert Row: the current row and every row below it except the last move down by one (the last row's
// content is lost), then the current row is emptied.
void insert_row(GridCells& cells, std::size_t row);

// Delete Row: every row below the current one moves up by one and the last row is emptied.
void delete_row(GridCells& cells, std::size_t row);

// Copy Row: the clipboard becomes the current row's cells, in column order.
void copy_row(const GridCells& cells, std::size_t row, std::vector<std::string>& clipboard);

enum class PasteCheck {
    NotCopied,    // no Copy Row since the window was shown (msg::PasteNothingCopied)
    BadClipboard, // the clipboard does not hold one text per data column (msg::PasteBadClipboard)
    RowInUse,     // a text cell of the row is not empty: ask before overwriting (msg::PasteRowInUse)
    Ready,
};

// What Paste Row must do first. Check-box columns (indexes into a row) do not make a row "in use".
PasteCheck paste_check(const GridCells& cells, std::size_t row, const std::vector<std::string>& clipboard,
                       bool do_copy, const std::vector<std::size_t>& check_columns);

// Paste Row: the current row takes the clipboard's texts. Call after paste_check gave Ready (or the
// user agreed to overwrite).
void paste_row(GridCells& cells, std::size_t row, const std::vector<std::string>& clipboard);

struct GridPosition {
    int row = 0;    // data row, from 0
    int column = 0; // grid column; 0 is the row-number column
};

// Where Enter moves the current cell: one column right; from the last column to column 1 of the next
// row; from the last row back to the first. Column 0 does not move.
GridPosition enter_next_cell(GridPosition current, int rows, int columns);

} // namespace gw
