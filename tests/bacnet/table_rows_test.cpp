/*
 * Tests the grid editing helpers on a table of fixed height. Inserting or deleting a row keeps the
 * row count by dropping or emptying the last row. Pasting is checked in a set order before
 * paste_row overwrites the target row. The Enter key moves the cursor through the editable
 * columns. numbered_rows gives ten rows of an Enable mark and a text so that shifts are visible.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/bacnet/table_rows.hpp"

namespace {

using gw::GridCells;

// Ten rows of two columns (Enable, text), each row marked with its number.
GridCells numbered_rows() {
    GridCells cells;
    for (int r = 1; r <= 10; ++r)
        cells.push_back({"Y", "row" + std::to_string(r)});
    return cells;
}

// Collects column c of every row, in row order.
std::vector<std::string> column(const GridCells& cells, std::size_t c) {
    std::vector<std::string> out;
    for (const auto& row : cells)
        out.push_back(row[c]);
    return out;
}

// Inserting at 0 pushes row10 off the end. Inserting at the last index only clears that row and
// leaves row9 above it.
TEST(TableRows, InsertShiftsDownAndLosesTheLastRow) {
    GridCells cells = numbered_rows();
    gw::insert_row(cells, 0);
    EXPECT_EQ(column(cells, 1), (std::vector<std::string>{"", "row1", "row2", "row3", "row4", "row5", "row6",
                                                          "row7", "row8", "row9"}));
    EXPECT_EQ(cells[0], (std::vector<std::string>{"", ""})); // the Enable mark is emptied too

    cells = numbered_rows();
    gw::insert_row(cells, 9);
    EXPECT_EQ(cells[9], (std::vector<std::string>{"", ""}));
    EXPECT_EQ(cells[8][1], "row9");
}

// Deleting index 3 (row4) pulls the later rows up and clears the last. Deleting the last index
// just clears it.
TEST(TableRows, DeleteShiftsUpAndEmptiesTheLastRow) {
    GridCells cells = numbered_rows();
    gw::delete_row(cells, 3);
    EXPECT_EQ(column(cells, 1), (std::vector<std::string>{"row1", "row2", "row3", "row5", "row6", "row7",
                                                          "row8", "row9", "row10", ""}));
    EXPECT_EQ(cells[9], (std::vector<std::string>{"", ""}));

    cells = numbered_rows();
    gw::delete_row(cells, 9);
    EXPECT_EQ(cells[9], (std::vector<std::string>{"", ""}));
    EXPECT_EQ(cells[8][1], "row9");
}

// checks lists the check-box columns, here column 0, whose marks do not make a row count as in
// use. The checks run in this order: a Copy Row in this show, a clipboard as wide as the grid
// (three or zero cells fail on two columns), then an unused target. A row holding only blanks
// counts as empty.
TEST(TableRows, PasteChecksInOrder) {
    const std::vector<std::size_t> checks = {0};
    GridCells cells = numbered_rows();
    cells[4] = {"Y", ""};    // only its Enable mark
    cells[5] = {"N", "   "}; // blanks only
    std::vector<std::string> clipboard;
    gw::copy_row(cells, 1, clipboard);
    EXPECT_EQ(clipboard, (std::vector<std::string>{"Y", "row2"}));

    // A clipboard from an earlier show does not count without a Copy Row in this one.
    EXPECT_EQ(gw::paste_check(cells, 4, clipboard, false, checks), gw::PasteCheck::NotCopied);
    EXPECT_EQ(gw::paste_check(cells, 4, {"Y", "a", "b"}, true, checks), gw::PasteCheck::BadClipboard);
    EXPECT_EQ(gw::paste_check(cells, 4, {}, true, checks), gw::PasteCheck::BadClipboard);
    EXPECT_EQ(gw::paste_check(cells, 4, clipboard, true, checks), gw::PasteCheck::Ready);
    EXPECT_EQ(gw::paste_check(cells, 5, clipboard, true, checks), gw::PasteCheck::Ready);
    EXPECT_EQ(gw::paste_check(cells, 0, clipboard, true, checks), gw::PasteCheck::RowInUse);
    // Without the check-box column the Enable mark counts as content.
    EXPECT_EQ(gw::paste_check(cells, 4, clipboard, true, {}), gw::PasteCheck::RowInUse);

    gw::paste_row(cells, 4, clipboard);
    EXPECT_EQ(cells[4], clipboard);
}

TEST(TableRows, EnterMovesRightThenToTheNextRowAndWraps) {
    struct Case {
        gw::GridPosition from, to;
    } cases[] = {
        {{0, 1}, {0, 2}}, {{3, 4}, {3, 5}}, {{3, 5}, {4, 1}},
        {{9, 5}, {0, 1}}, {{2, 0}, {2, 0}}, // column 0 stays
    };
    for (const Case& c : cases) {
        // The grid has 10 rows and 6 columns. Enter moves right, goes from column 5 to column 1 of
        // the next row, wraps from the last row back to row 0, and leaves column 0 where it is.
        const gw::GridPosition to = gw::enter_next_cell(c.from, 10, 6);
        EXPECT_EQ(to.row, c.to.row) << c.from.row << "," << c.from.column;
        EXPECT_EQ(to.column, c.to.column) << c.from.row << "," << c.from.column;
    }
}

} // namespace
