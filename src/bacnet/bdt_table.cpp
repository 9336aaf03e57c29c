/*
 * Row operations and validation for the Broadcast Distribution Table. A row counts as present only
 * when its IP Address is non-empty after trimming (has_address), and stored_rows, compacted and
 * rows_without_address all rest on that test. insert_row and delete_row shift the cells through
 * the table_rows helpers and rotate other_attributes the same way, so each row keeps its extra
 * attributes. Controllo_dati checks only enabled rows that have an address.
 */
#include "bacnet/bdt_table.hpp"

#include <algorithm>

#include "bacnet/ipv4.hpp"
#include "common/parse_int.hpp"
#include "common/text.hpp"

namespace gw {

namespace {

// An address of only spaces counts as no address.
bool has_address(const std::vector<std::string>& row) {
    return !trim_view(row[BdtTable::IP_Address]).empty();
}

} // namespace

// Rows copies of the reset row.
BdtTable::BdtTable() : cells(Rows, std::vector<std::string>{"Y", "", "", "", ""}) {
    static_assert(Enable == 0 && Columns == 5, "the reset row lists every column");
}

std::size_t BdtTable::stored_rows() const {
    std::size_t n = 0;
    // Example: addresses in rows 0, 1 and 3 but not 2 give 2.
    while (n < Rows && has_address(cells[n]))
        ++n;
    return n;
}

BdtTable BdtTable::compacted() const {
    BdtTable out;
    std::size_t to = 0;
    // Example: addresses only in rows 1 and 4 put them at rows 0 and 1; rows 2 to 9 keep the reset
    // rows made by out's constructor.
    for (std::size_t r = 0; r < Rows; ++r)
        if (has_address(cells[r])) {
            out.cells[to] = cells[r];
            out.other_attributes[to++] = other_attributes[r];
        }
    return out;
}

std::vector<std::size_t> BdtTable::rows_without_address() const {
    std::vector<std::size_t> out;
    for (std::size_t r = 0; r < Rows; ++r) {
        const auto& row = cells[r];
        if (has_address(row)) continue;
        // Extra attributes alone make the row unstorable.
        if (!other_attributes[r].empty()) {
            out.push_back(r);
            continue;
        }
        // Enable is not checked, because every reset row holds "Y" and would otherwise count.
        for (Column c : {SubNet_Mask, Port, Mnemonic})
            if (!trim_view(row[c]).empty()) {
                out.push_back(r);
                break;
            }
    }
    return out;
}

void BdtTable::insert_row(std::size_t row) {
    if (row >= Rows) return;
    gw::insert_row(cells, row);
    // Moves the last row's attributes to row and the others down by one; the moved slot is then
    // cleared.
    std::rotate(other_attributes.begin() + static_cast<std::ptrdiff_t>(row), other_attributes.end() - 1,
                other_attributes.end());
    other_attributes[row].clear();
}

void BdtTable::delete_row(std::size_t row) {
    if (row >= Rows) return;
    gw::delete_row(cells, row);
    // Shifts the rows below up by one; the freed last slot is cleared.
    std::rotate(other_attributes.begin() + static_cast<std::ptrdiff_t>(row),
                other_attributes.begin() + static_cast<std::ptrdiff_t>(row) + 1, other_attributes.end());
    other_attributes.back().clear();
}

CheckResult Controllo_dati(const BdtTable& table) {
    for (std::size_t r = 0; r < BdtTable::Rows; ++r) {
        // Row numbers in the result start at 1.
        const int row = static_cast<int>(r) + 1;
        if (trim_view(table.at(r, BdtTable::IP_Address)).empty()) continue;
        // The comparison ignores letter case, so "y" is enabled; any other text, including empty,
        // skips the row.
        if (to_upper_ascii(table.at(r, BdtTable::Enable)) != "Y") continue;
        if (!check_ipv4(table.at(r, BdtTable::IP_Address)).valid) return CheckResult::fails_in_row(row, 2126);
        if (!check_ipv4(table.at(r, BdtTable::SubNet_Mask)).valid)
            return CheckResult::fails_in_row(row, 2127);
        // Text that does not parse becomes -1 and fails as a port; 0 is accepted.
        const std::int64_t port = parse_int_or(table.at(r, BdtTable::Port), -1);
        if (port < 0 || port > 65535) return CheckResult::fails_in_row(row, 2128);
    }
    return {};
}

} // namespace gw
