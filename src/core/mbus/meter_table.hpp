#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/lang/language_table.hpp"
#include "core/mbus/network_model.hpp"

namespace gw {

// The network as a table for spreadsheet programs: one row per value, its meter's columns repeated; a
// meter without values has one row whose value columns are empty. Numbers are the document's own codes
// (list positions as the window's lists number them). "Meter" and "Variable" number the meters and each
// meter's values as the export found them, so that an import knows which record a row edits.

// The header's column names, in the order of an export.
std::span<const std::string_view> meter_table_columns();

// A value's columns (all but "Variable") by name, as the table shows them (texts as they are, without the
// apostrophe that keeps a spreadsheet from reading one as a formula).
std::vector<std::pair<std::string_view, std::string>> value_columns(const Meter& meter,
                                                                    const MeterValue& value);

// The table, UTF-8 with a byte-order mark, records ended by CR LF.
std::string export_meter_table(std::span<const Meter> nodes, char separator = ';');

// One fault of an imported table: the line of the file, the column where one cell is at fault, and the
// message: a language-table text (the window's own check) or words of its own.
struct TableProblem {
    std::size_t line = 0;
    std::string column;
    int message = 0;
    std::string words;
};

// "line 7, column "Tariff": ...".
std::string problem_text(const TableProblem& problem, const LanguageTable& texts);

struct MeterTableImport {
    std::vector<Meter> nodes;           // the network the table describes; empty when it has problems
    std::vector<TableProblem> problems; // every row at fault, in the table's order
    std::size_t meters_added = 0;
    std::size_t meters_removed = 0;
    std::size_t meters_changed = 0; // their own columns or their values
    std::size_t meters_unchanged = 0;
    std::size_t values_added = 0;
    std::size_t values_removed = 0;
    std::size_t values_changed = 0;
    std::vector<std::string> changes; // one line per meter added, removed or changed

    bool unchanged = false; // the table describes the network as it is

    bool ok() const { return problems.empty(); }
};

// What an import changes: the counts of meters and values, then one line per meter changed.
std::string import_summary(const MeterTableImport& import);

// The first `max_lines` lines of a text, then "... and N more." in the language of `texts`.
std::string first_lines(std::string_view text, std::size_t max_lines, const LanguageTable& texts);

// Reads a table against the network it edits. Rows follow each other by meter; a "Meter" number of the
// network makes the rows edit that meter (whatever the table leaves out of it stays: attributes of other
// products, wireless keys, how the document wrote a number), any other number a new meter; likewise
// "Variable" within a meter. Meters and values the table leaves out are removed; the table's order is the
// network's. Columns may be left out (the records keep those fields) or come in any order.
// Whatever a row changes or adds passes the window's own checks (node and variable) and may take only
// the values the window's lists offer; a value the table leaves as the document held it passes as it is.
MeterTableImport import_meter_table(std::string_view csv, std::span<const Meter> current);

} // namespace gw
