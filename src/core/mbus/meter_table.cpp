/*
 * Turns the network's meters into a delimited table for spreadsheets and reads such a table back
 * as a new network. Export writes the header from ColumnNames, then one record per value with the
 * meter's columns repeated, or one record with empty value columns for a meter without values.
 * Import maps header names to field positions, then groups consecutive rows that share a "Meter"
 * cell into a MeterRows. Each group is read by a CellReader over a copy of the network record it
 * names, or over a fresh record. The window's node and value checks then run on new or changed
 * entries, and only a table with no problems gets counts, change lines and nodes.
 */
#include "core/mbus/meter_table.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/common/csv_table.hpp"
#include "core/common/parse_int.hpp"
#include "core/lang/messages.hpp"
#include "core/mbus/engineering_units.hpp"
#include "core/mbus/network_checks.hpp"
#include "core/mbus/network_lists.hpp"
#include "core/mbus/network_source.hpp"
#include "core/mbus/object_kind.hpp"
#include "core/mbus/tree_labels.hpp"

namespace gw {

namespace {

// The enumerators index ColumnNames and give the export's column order; loops split meter columns
// from value columns at Variable, so a new column needs its name at the same position in
// ColumnNames.
enum class Col : std::uint8_t {
    Meter,
    EnableNode,
    Description,
    MBusType,
    NodeIdType,
    Primary,
    Secondary,
    NodeState,
    NodeStateType,
    IdentNum,
    SwapIdent,
    IdentBcd,
    SendSndNke,
    ResetApp,
    VariablesList,
    CutAfter,
    Variable, // the value columns from here on
    Enable,
    VariableDescription,
    TypeOfData,
    VifAscii,
    FunctionField,
    Dimension,
    Length,
    Unit,
    StorageNumber,
    Tariff,
    Vife,
    BcdToInt,
    Position,
    EngUnit,
    UnitName,
    DataType,
    BacnetObject,
    PostOperation,
};
// Derived from the last enumerator, so PostOperation has to stay last or the later columns fall
// out of every loop.
constexpr std::size_t ColumnCount = static_cast<std::size_t>(Col::PostOperation) + 1;

// An imported header cell must equal one of these exactly once its trailing spaces are cut off;
// there is no case folding and no trimming of leading spaces.
constexpr std::array<std::string_view, ColumnCount> ColumnNames = {
    "Meter",
    "Enable Node",
    "Description",
    "M-Bus Type",
    "Node ID Type",
    "Primary ID",
    "Secondary ID",
    "Node State",
    "Node State Type",
    "Identification Number",
    "Swap Identification Num.",
    "BCD Identification Num.",
    "Send SND_NKE",
    "Send Reset App.",
    "Variables List",
    "Cut After Frames",
    "Variable",
    "Enable Variable",
    "Variable Description",
    "Type of Data",
    "VIF ASCII String",
    "Function Field",
    "Dimension",
    "Length",
    "Unit",
    "Storage Number",
    "Tariff",
    "VIFE",
    "From BCD to Integer",
    "Position",
    "BACnet Eng. Unit",
    "Unit Name",
    "BACnet Data Type",
    "BACnet Object",
    "Post Operation",
};

std::string_view name_of(Col c) {
    return ColumnNames[static_cast<std::size_t>(c)];
}

// A text a spreadsheet would take for a formula (a description a meter's telegram or a hand-edited document
// gave, such as "=HYPERLINK(...)") is written with an apostrophe before it, and read back without it; so is
// a text that begins with an apostrophe, so that the reading is exact.
bool formula_start(char c) {
    // The apostrophe is itself a start so that the round trip is exact: "'abc" is written as
    // "''abc", and typed_text takes off one apostrophe because the second character is one.
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r' || c == '\'';
}

std::string shown_text(const std::string& text) {
    // For example, "=SUM(A1)" becomes "'=SUM(A1)"; an empty text and "abc" come out as they are.
    return !text.empty() && formula_start(text.front()) ? "'" + text : text;
}

std::string typed_text(std::string_view cell) {
    // Only one apostrophe is taken, and only before a formula start, so a hand-typed "'abc" is
    // kept whole, apostrophe included.
    if (cell.size() >= 2 && cell.front() == '\'' && formula_start(cell[1])) cell.remove_prefix(1);
    return std::string(cell);
}

// The M-Bus type a node of another product of the family recorded; empty for the window's own nodes.
std::string mbus_type_text(const Meter& m) {
    // Gives the value of the first kept attribute whose name is the M-Bus type attribute's name.
    for (const auto& [name, value] : m.kept.attributes)
        if (name == attribute_name(NodeAttribute::MBus_Type)) return value;
    return {};
}

// The BACnet object follows from the meter's list type and four value fields; export writes it,
// and import accepts only this text or an empty cell.
std::string object_of(const Meter& m, const MeterValue& v) {
    return std::string(object_kind_name(
        variable_object_kind(m.Var_List_Type, v.Dimension, v.Type_Of_Data, v.VIFE, v.BACnet_DataType)));
}

template <typename T> std::string num(T v) {
    return std::to_string(v);
}

// Gives the text of one meter column; `number` is the meter's position from 1, and any value
// column gives an empty text.
std::string meter_cell(const Meter& m, std::size_t number, Col c) {
    switch (c) {
    case Col::Meter:
        return num(number);
    case Col::EnableNode:
        return m.Enable ? "1" : "0";
    case Col::Description:
        return shown_text(m.Description);
    case Col::MBusType:
        return shown_text(mbus_type_text(m));
    case Col::NodeIdType:
        return num(unsigned{m.Node_ID_Type});
    case Col::Primary:
        return num(m.Node_ID_Primary);
    case Col::Secondary:
        return num(m.Node_ID_Secondary);
    case Col::NodeState:
        return num(unsigned{m.Node_State});
    case Col::NodeStateType:
        return num(m.NS_VarType);
    case Col::IdentNum:
        return num(unsigned{m.Ident_Num});
    case Col::SwapIdent:
        return num(m.Swap_Ident);
    case Col::IdentBcd:
        return num(unsigned{m.BCDtoINT_IN});
    case Col::SendSndNke:
        return num(unsigned{m.Send_SNK});
    case Col::ResetApp:
        return num(unsigned{m.Reset_App});
    case Col::VariablesList:
        return num(unsigned{m.Var_List_Type});
    case Col::CutAfter:
        // The field is kept from 0 and shown from 1: a stored 0 is shown as "1". Import reads
        // 1..250 with a shift of 1 and stores 0..249.
        return num(unsigned{m.Cut_After} + 1);
    default:
        return {};
    }
}

// Gives the text of one value column; `number` is the value's position within its meter, from 1,
// and any meter column gives an empty text.
std::string value_cell(const Meter& m, const MeterValue& v, std::size_t number, Col c) {
    switch (c) {
    case Col::Variable:
        return num(number);
    case Col::Enable:
        return v.Enable ? "1" : "0";
    case Col::VariableDescription:
        return shown_text(v.Description);
    case Col::TypeOfData:
        return num(v.Type_Of_Data);
    case Col::VifAscii:
        return shown_text(v.VIF_ASCII);
    case Col::FunctionField:
        return num(v.Function_Field);
    case Col::Dimension:
        return num(v.Dimension);
    case Col::Length:
        return num(v.Length);
    case Col::Unit:
        return num(v.unit);
    case Col::StorageNumber:
        return num(v.Storage_Number);
    case Col::Tariff:
        return num(v.Tariff);
    case Col::Vife:
        return num(unsigned{v.VIFE});
    case Col::BcdToInt:
        return num(unsigned{v.BCDtoINT});
    case Col::Position:
        return num(unsigned{v.Position});
    case Col::EngUnit:
        return num(unsigned{v.BACnet_EngUnit});
    case Col::UnitName:
        // UnitName is only shown: import never reads it into a field and only checks that it
        // matches EngUnit.
        return std::string(eng_unit_name(v.BACnet_EngUnit));
    case Col::DataType:
        return num(unsigned{v.BACnet_DataType});
    case Col::BacnetObject:
        return object_of(m, v);
    case Col::PostOperation:
        return num(unsigned{v.Post_Operation});
    default:
        return {};
    }
}

// ---- import ----

constexpr std::size_t NoColumn = std::numeric_limits<std::size_t>::max();

// The cells of one record by column, and where they are.
class Row {
public:
    // Holds references, so the record and the position array must outlive the Row; the import loop
    // builds one per record from `table.records` and the local `at`.
    Row(const CsvRecord& record, const std::array<std::size_t, ColumnCount>& at) : record_(record), at_(at) {}

    std::size_t line() const { return record_.line; }
    bool has(Col c) const { return at_[static_cast<std::size_t>(c)] != NoColumn; }
    std::string_view cell(Col c) const {
        const std::size_t k = at_[static_cast<std::size_t>(c)];
        // An absent column and a record shorter than the header both read as an empty cell, so a
        // short row is the same as one with trailing empty cells.
        if (k == NoColumn || k >= record_.fields.size()) return {};
        return record_.fields[k];
    }
    // Whether the row names no value: every value column there is is empty.
    bool without_value() const {
        // Absent value columns count as empty, so a table with only "Meter" and "Variable" has
        // rows without a value whenever "Variable" is empty.
        for (std::size_t c = static_cast<std::size_t>(Col::Variable); c < ColumnCount; ++c)
            if (!cell(static_cast<Col>(c)).empty()) return false;
        return true;
    }

private:
    const CsvRecord& record_;
    const std::array<std::size_t, ColumnCount>& at_;
};

// Takes the cells of one row into a record, noting each cell at fault.
class CellReader {
public:
    // `existing` says the row edits a record taken from the network; only then may a code cell
    // repeat an out-of-range value that the record already held.
    CellReader(const Row& row, bool existing, std::vector<TableProblem>& problems)
        : row_(row), existing_(existing), problems_(problems) {}

    // A list code or flag: one of lo..hi, or the value the record already holds.
    template <typename T>
    void code(Col c, T& field, std::int64_t lo, std::int64_t hi, std::int64_t shift = 0) {
        // When the column is absent the field keeps what the base record holds, and a cell that is
        // not a number leaves it too, after a fault.
        if (!row_.has(c)) return;
        const auto v = number(c);
        if (!v) return;
        // The comparison uses the shown form: for Cut_After, a stored 0 gives 1, so an unchanged
        // "1" returns here before any range check.
        const std::int64_t before = static_cast<std::int64_t>(field) + shift;
        if (existing_ && *v == before) return;
        // An out-of-range cell faults and leaves the field, so the record is still whole, but the
        // import will fail because problems is no longer empty.
        if (*v < lo || *v > hi) {
            fault(c, "\"" + std::string(row_.cell(c)) + "\" is not one of " + std::to_string(lo) + " to " +
                         std::to_string(hi));
            return;
        }
        // The shift is undone for storage: "250" for Cut_After with a shift of 1 stores 249.
        field = static_cast<T>(*v - shift);
    }
    void flag(Col c, bool& field) {
        // The flag goes through `code` as an int with range 0..1, so "2" faults with "is not one
        // of 0 to 1" and leaves the flag as it was.
        int v = field ? 1 : 0;
        code(c, v, 0, 1);
        field = v != 0;
    }
    // A number the window's checks judge from its text afterwards: taken as it is when it fits the field;
    // a number that does not fit fails those checks, so it is never stored.
    template <typename T> void checked_number(Col c, T& field, bool empty_is_zero = false) {
        if (!row_.has(c)) return;
        // Only Length uses this; an empty Length cell stores 0 without being parsed, where other
        // columns would fault on it.
        if (empty_is_zero && row_.cell(c).empty()) {
            field = 0;
            return;
        }
        const auto v = number(c);
        if (!v) return;
        // A number that does not fit T sets unfit_ and leaves the field. The caller then marks the
        // record as changed, so the window's checks read the cell's text and report it.
        if (*v >= std::numeric_limits<T>::min() && *v <= std::numeric_limits<T>::max())
            field = static_cast<T>(*v);
        else
            unfit_ = true;
    }
    void text(Col c, std::string& field) {
        // typed_text takes off the apostrophe an export put before a formula-like text.
        if (row_.has(c)) field = typed_text(row_.cell(c));
    }
    // A column the record's other fields decide: empty, or what they give.
    void derived(Col c, const std::string& value) {
        // Never writes a field: an empty cell, an absent column or the text the other fields give
        // all pass, and any other text is a fault.
        if (!row_.has(c) || row_.cell(c).empty() || row_.cell(c) == value) return;
        fault(c, "\"" + std::string(row_.cell(c)) +
                     "\" does not follow from the row's other columns, which give \"" + value +
                     "\" (leave the cell empty, or change the columns it follows from)");
    }
    void fault(Col c, std::string words) {
        // A cell fault names its column and carries words; message code 0 means problem_text
        // prints the words.
        problems_.push_back({row_.line(), std::string(name_of(c)), 0, std::move(words)});
    }
    // The text the window's checks read for a column: the cell, or the field's number when the table
    // leaves the column out.
    template <typename T> std::string check_text(Col c, T field) const {
        // With the column present the check sees the raw cell, so text such as "12x" reaches the
        // window's checks as typed.
        return row_.has(c) ? std::string(row_.cell(c)) : std::to_string(field);
    }
    bool unfit() const { return unfit_; }

private:
    std::optional<std::int64_t> number(Col c) {
        // A failed parse adds the fault here; callers only see nullopt and return without touching
        // the field.
        const auto v = parse_int(row_.cell(c));
        if (!v) fault(c, "\"" + std::string(row_.cell(c)) + "\" is not a number");
        return v;
    }

    const Row& row_;
    bool existing_;
    std::vector<TableProblem>& problems_;
    bool unfit_ = false;
};

// Fields are read onto a copy of the network record or a fresh one; the two IDs go through
// checked_number because check_meter_input judges them from their text.
void read_meter_columns(CellReader& r, Meter& m) {
    r.flag(Col::EnableNode, m.Enable);
    r.text(Col::Description, m.Description);
    r.code(Col::NodeIdType, m.Node_ID_Type, 0, 1);
    r.checked_number(Col::Primary, m.Node_ID_Primary);
    r.checked_number(Col::Secondary, m.Node_ID_Secondary);
    r.code(Col::NodeState, m.Node_State, 0, 1);
    r.code(Col::NodeStateType, m.NS_VarType, 0, 1);
    r.code(Col::IdentNum, m.Ident_Num, 0, 1);
    r.code(Col::SwapIdent, m.Swap_Ident, 0, 1);
    r.code(Col::IdentBcd, m.BCDtoINT_IN, 0, 1);
    r.code(Col::SendSndNke, m.Send_SNK, 0, 1);
    r.code(Col::ResetApp, m.Reset_App, 0, 1);
    r.code(Col::VariablesList, m.Var_List_Type, 0, 1);
    // Shift 1 makes the cell count from 1, as meter_cell writes it.
    r.code(Col::CutAfter, m.Cut_After, 1, 250, 1);
}

// The upper bounds follow the list sizes, so the accepted range grows with vife_entries() and
// post_operations(); UnitName and BacnetObject are checked by the caller as derived columns.
void read_value_columns(CellReader& r, MeterValue& v) {
    r.flag(Col::Enable, v.Enable);
    r.text(Col::VariableDescription, v.Description);
    r.code(Col::TypeOfData, v.Type_Of_Data, 0, list_code::LastType);
    r.text(Col::VifAscii, v.VIF_ASCII);
    r.code(Col::FunctionField, v.Function_Field, 0, 3);
    r.code(Col::Dimension, v.Dimension, 0, 7);
    r.checked_number(Col::Length, v.Length, true);
    r.code(Col::Unit, v.unit, 0, 10);
    r.checked_number(Col::StorageNumber, v.Storage_Number);
    r.checked_number(Col::Tariff, v.Tariff);
    r.code(Col::Vife, v.VIFE, 0, static_cast<std::int64_t>(vife_entries().size()) - 1);
    r.code(Col::BcdToInt, v.BCDtoINT, 0, 1);
    r.checked_number(Col::Position, v.Position);
    r.checked_number(Col::EngUnit, v.BACnet_EngUnit);
    r.code(Col::DataType, v.BACnet_DataType, 0, 3);
    r.code(Col::PostOperation, v.Post_Operation, 0, static_cast<std::int64_t>(post_operations().size()) - 1);
}

// A meter's own fields, without its values and what it kept.
bool same_meter_fields(Meter a, Meter b) {
    // The parameters are copies, so clearing values and kept leaves the caller's records as they
    // are.
    a.values.clear();
    b.values.clear();
    a.kept = {};
    b.kept = {};
    return a == b;
}

bool same_value_fields(MeterValue a, MeterValue b) {
    // kept is cleared on both copies so that only the value's own fields are compared.
    a.kept = {};
    b.kept = {};
    return a == b;
}

std::string meter_words(const Meter& m, std::size_t number) {
    // For example: meter 3 "<node_label text>", with the number from 1.
    return "meter " + std::to_string(number) + " \"" + node_label(m) + "\"";
}

// A row's meter or value number: a position (from 1) in `count` records not yet taken; nothing otherwise.
std::optional<std::size_t> record_number(std::string_view cell, std::size_t count, std::vector<bool>& taken) {
    // For example, count 3 and cell "2" give 1 and mark it taken. A second "2" then gives nullopt,
    // as do "0", "4" and non-numbers, so such rows make new records.
    const auto n = parse_int(cell);
    if (!n || *n < 1 || static_cast<std::uint64_t>(*n) > count) return std::nullopt;
    const auto k = static_cast<std::size_t>(*n - 1);
    // The taken mark is what lets the caller tell a meter number used twice from one that is out
    // of range.
    if (taken[k]) return std::nullopt;
    taken[k] = true;
    return k;
}

// One meter of the table as read, with the lines its rows and values are on and what the window checks.
struct MeterRows {
    // Starts as a copy of the network record without its values; each value row then appends one
    // value, in table order.
    Meter meter;
    std::optional<std::size_t> existing; // its position in the current network
    // Stays true for a new meter; for a network one it is true only when the own fields differ or
    // a number did not fit.
    bool fields_changed = true;
    // Such a group reads no fields or values and does not go into `nodes`, but it has always added
    // a problem.
    bool apart = false; // rows of a meter that came before
    std::size_t line = 0;
    // The texts the node check judges: the cells, or the field numbers when the columns are
    // absent.
    std::string primary_text, secondary_text;
    struct Value {
        std::size_t line = 0;
        // False when the value is unchanged and its meter's list type is unchanged, so the
        // window's checks skip it.
        bool check = true;
        ValueInput input;
        std::array<std::string, 5> texts; // storage number, tariff, length, position, unit
    };
    std::vector<Value> checks;
};

} // namespace

// The span views the constexpr array, so it stays valid for the whole program and follows Col
// order.
std::span<const std::string_view> meter_table_columns() {
    return ColumnNames;
}

std::vector<std::pair<std::string_view, std::string>> value_columns(const Meter& meter,
                                                                    const MeterValue& value) {
    std::vector<std::pair<std::string_view, std::string>> out;
    // Starts at Enable, which leaves out Variable; the 0 passed as the number is only used for
    // Variable. typed_text takes off the export apostrophe, so texts come out as they are stored.
    for (std::size_t c = static_cast<std::size_t>(Col::Enable); c < ColumnCount; ++c)
        out.emplace_back(ColumnNames[c], typed_text(value_cell(meter, value, 0, static_cast<Col>(c))));
    return out;
}

std::string export_meter_table(std::span<const Meter> nodes, char separator) {
    // The byte-order mark comes first, before the header record.
    std::string out(Utf8ByteOrderMark);
    std::vector<std::string> fields(ColumnCount);
    // One fields vector is reused for every record: the header, then each meter's columns, which
    // are written once and repeated on each of its value rows.
    for (std::size_t c = 0; c < ColumnCount; ++c)
        fields[c] = ColumnNames[c];
    append_csv_record(out, fields, separator);
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const Meter& m = nodes[n];
        for (std::size_t c = 0; c < static_cast<std::size_t>(Col::Variable); ++c)
            fields[c] = meter_cell(m, n + 1, static_cast<Col>(c));
        // The value columns are cleared here because they still hold the previous meter's last
        // value; without this a meter without values would seem to have one.
        if (m.values.empty()) {
            for (std::size_t c = static_cast<std::size_t>(Col::Variable); c < ColumnCount; ++c)
                fields[c].clear();
            append_csv_record(out, fields, separator);
        }
        for (std::size_t v = 0; v < m.values.size(); ++v) {
            for (std::size_t c = static_cast<std::size_t>(Col::Variable); c < ColumnCount; ++c)
                fields[c] = value_cell(m, m.values[v], v + 1, static_cast<Col>(c));
            append_csv_record(out, fields, separator);
        }
    }
    return out;
}

// The counts come first, then every change line, each ended by a newline.
std::string import_summary(const MeterTableImport& t) {
    std::string s =
        "Meters: " + std::to_string(t.meters_added) + " added, " + std::to_string(t.meters_changed) +
        " changed, " + std::to_string(t.meters_removed) + " removed, " + std::to_string(t.meters_unchanged) +
        " unchanged\nVariables: " + std::to_string(t.values_added) + " added, " +
        std::to_string(t.values_changed) + " changed, " + std::to_string(t.values_removed) + " removed\n";
    for (const std::string& line : t.changes)
        s += line + "\n";
    return s;
}

// For example, "a\nb\nc" with max_lines 1 keeps "a\n" and counts 2 more. The final character
// counts as a line end only when it is not already a newline, so "a\nb\n" counts 1.
std::string first_lines(std::string_view text, std::size_t max_lines, const LanguageTable& texts) {
    std::size_t at = 0, lines = 0;
    while (at < text.size() && lines < max_lines) {
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        ++lines;
    }
    std::size_t more = 0;
    for (std::size_t k = at; k < text.size(); ++k)
        if (text[k] == '\n' || k + 1 == text.size()) ++more;
    std::string out(text.substr(0, at));
    // The note is added only when lines were cut, and it is placed between the two language-table
    // texts.
    if (more) out += texts[msg::MoreLines] + std::to_string(more) + texts[msg::MoreLinesEnd] + "\n";
    return out;
}

std::string problem_text(const TableProblem& p, const LanguageTable& texts) {
    std::string s = "line " + std::to_string(p.line);
    // Problems found by the window's checks have no column, so only the line is shown.
    if (!p.column.empty()) s += ", column \"" + p.column + "\"";
    s += ": ";
    // A nonzero message code wins over the words.
    s += p.message ? texts[p.message] : p.words;
    return s;
}

MeterTableImport import_meter_table(std::string_view csv, std::span<const Meter> current) {
    MeterTableImport result;
    auto& problems = result.problems;
    // A parse error yields that single problem and no nodes.
    const CsvRead table = read_csv(csv);
    if (!table.error.empty()) {
        problems.push_back({table.error_line, {}, 0, table.error});
        return result;
    }
    if (table.records.empty()) {
        problems.push_back({1, {}, 0, "the table has no header row"});
        return result;
    }

    // The header.
    const CsvRecord& header = table.records.front();
    // Maps each Col to its field index in every record; NoColumn marks a column the table leaves
    // out.
    std::array<std::size_t, ColumnCount> at;
    at.fill(NoColumn);
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
        std::string_view name = header.fields[k];
        // Only trailing spaces are cut, so "Tariff " matches and " Tariff" is reported as no such
        // column.
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        std::size_t c = 0;
        while (c < ColumnCount && ColumnNames[c] != name)
            ++c;
        if (c == ColumnCount) {
            // Empty header cells, such as a trailing separator, are ignored rather than reported.
            if (!name.empty()) problems.push_back({header.line, std::string(name), 0, "no such column"});
            continue;
        }
        // A repeated name is reported, and the later position is the one kept.
        if (at[c] != NoColumn)
            problems.push_back({header.line, std::string(name), 0, "the column comes twice"});
        at[c] = k;
    }
    // Without these two columns rows cannot be tied to records, so only these columns are
    // required.
    for (Col c : {Col::Meter, Col::Variable})
        if (at[static_cast<std::size_t>(c)] == NoColumn)
            problems.push_back({header.line, std::string(name_of(c)), 0, "the column is missing"});
    // Header faults stop the import before any row is read, since positions would be wrong.
    if (!problems.empty()) return result;

    // The rows, meter by meter.
    std::vector<bool> meter_taken(current.size(), false);
    std::vector<MeterRows> meters;
    // The first row's meter cells, which every later row of the same meter must repeat.
    std::vector<std::string> meter_cells(static_cast<std::size_t>(Col::Variable));
    std::vector<bool> value_taken;
    for (std::size_t r = 1; r < table.records.size(); ++r) {
        const Row row(table.records[r], at);
        const std::string_view number_cell = row.cell(Col::Meter);
        // Rows go together by the exact text of the "Meter" cell: "1" then "01" start two meters,
        // and consecutive empty cells continue one meter.
        const bool continues = r > 1 && Row(table.records[r - 1], at).cell(Col::Meter) == number_cell;
        if (!continues) {
            MeterRows& mr = meters.emplace_back();
            mr.line = row.line();
            mr.existing = record_number(number_cell, current.size(), meter_taken);
            // A network number that record_number refused while in range was already taken, so the
            // meter's rows were split by another meter.
            if (!mr.existing && parse_int(number_cell)) {
                const auto n = *parse_int(number_cell);
                if (n >= 1 && static_cast<std::uint64_t>(n) <= current.size()) {
                    problems.push_back({row.line(), std::string(name_of(Col::Meter)), 0,
                                        "meter " + std::string(number_cell) +
                                            " comes again: the rows of a meter must follow each other"});
                    // Its rows are not read as a meter of their own.
                    mr.apart = true;
                    // This skips reading the group's first row; its later rows reach the else
                    // branch and the apart check below, and are skipped as well.
                    continue;
                }
            }
            Meter base;
            if (mr.existing) {
                base = current[*mr.existing];
                // Values are cleared so the meter holds only the values the table's rows list, in
                // their order.
                base.values.clear();
            }
            mr.meter = base;
            CellReader reader(row, mr.existing.has_value(), problems);
            read_meter_columns(reader, mr.meter);
            // The M-Bus type is compared as text after the apostrophe is taken off; an unchanged
            // cell passes.
            if (mr.existing && row.has(Col::MBusType) &&
                typed_text(row.cell(Col::MBusType)) != mbus_type_text(base))
                reader.fault(Col::MBusType, "the M-Bus type of a meter is not changed by an import");
            // A new meter gets no M-Bus type attribute, so its cell may only be empty or the wired
            // code.
            if (!mr.existing && row.has(Col::MBusType) && !row.cell(Col::MBusType).empty() &&
                typed_text(row.cell(Col::MBusType)) != std::to_string(list_code::MBusTypeWired))
                reader.fault(Col::MBusType, "a new meter is a wired one (1, or leave the cell empty)");
            // An unfit number also counts as a change, so the node check sees the bad text even
            // though the field kept its old value.
            mr.fields_changed = !mr.existing || !same_meter_fields(mr.meter, base) || reader.unfit();
            mr.primary_text = reader.check_text(Col::Primary, mr.meter.Node_ID_Primary);
            mr.secondary_text = reader.check_text(Col::Secondary, mr.meter.Node_ID_Secondary);
            for (std::size_t c = 0; c < meter_cells.size(); ++c)
                meter_cells[c] = row.cell(static_cast<Col>(c));
            // Value numbers refer to the network meter's values, and a new meter has none, so
            // every one of its values is new.
            value_taken.assign(mr.existing ? current[*mr.existing].values.size() : 0, false);
        } else if (!meters.back().apart) {
            // Every row of a meter says the same of it.
            for (std::size_t c = 1; c < meter_cells.size(); ++c)
                if (row.cell(static_cast<Col>(c)) != meter_cells[c]) {
                    problems.push_back(
                        {row.line(), std::string(name_of(static_cast<Col>(c))), 0,
                         "differs from the meter's first row, line " + std::to_string(meters.back().line)});
                    break;
                }
        }

        MeterRows& mr = meters.back();
        // A row without any value cell adds no value, so a meter listed by one such row ends with
        // no values.
        if (mr.apart || row.without_value()) continue;
        const std::optional<std::size_t> existing_value =
            mr.existing ? record_number(row.cell(Col::Variable), value_taken.size(), value_taken)
                        : std::nullopt;
        MeterValue base;
        // An edited value starts from the network's value, so fields of absent columns and kept
        // data stay.
        if (existing_value) base = current[*mr.existing].values[*existing_value];
        MeterValue v = base;
        CellReader reader(row, existing_value.has_value(), problems);
        read_value_columns(reader, v);
        // Both derived checks run after the value columns are read, so they compare with the new
        // fields.
        reader.derived(Col::UnitName, std::string(eng_unit_name(v.BACnet_EngUnit)));
        reader.derived(Col::BacnetObject, object_of(mr.meter, v));

        MeterRows::Value& check = mr.checks.emplace_back();
        check.line = row.line();
        // A changed list type rechecks even unchanged values, because by_position follows from the
        // meter. The list-type comparison runs only when existing_value is set, which needs
        // mr.existing.
        check.check = !existing_value || !same_value_fields(v, base) || reader.unfit() ||
                      mr.meter.Var_List_Type != current[*mr.existing].Var_List_Type;
        // The order must match the assignments into input below: storage number, tariff, length,
        // position, unit.
        check.texts = {reader.check_text(Col::StorageNumber, v.Storage_Number),
                       reader.check_text(Col::Tariff, v.Tariff), reader.check_text(Col::Length, v.Length),
                       reader.check_text(Col::Position, unsigned{v.Position}),
                       reader.check_text(Col::EngUnit, unsigned{v.BACnet_EngUnit})};
        check.input.by_position = mr.meter.by_position();
        check.input.type_of_data = v.Type_Of_Data;
        check.input.dimension = v.Dimension;
        check.input.vife = v.VIFE;
        check.input.bacnet_data_type = v.BACnet_DataType;
        check.input.post_operation = v.Post_Operation;
        mr.meter.values.push_back(std::move(v));
    }

    // The window's checks, on what the table changes or adds.
    std::vector<Meter> nodes;
    // The checks see the whole new network in table order, with each meter judged at its own
    // position in it.
    nodes.reserve(meters.size());
    for (const MeterRows& mr : meters)
        if (!mr.apart) nodes.push_back(mr.meter);
    // Counts only meters that went into `nodes`, so it stays an index into `nodes` while apart
    // meters are skipped.
    int position = -1; // in `nodes`
    for (MeterRows& mr : meters) {
        if (mr.apart) continue;
        ++position;
        if (mr.fields_changed) {
            const MeterInput in{mr.meter.Enable, mr.meter.uses_secondary(), mr.primary_text,
                                mr.secondary_text};
            const CheckResult node = check_meter_input(in, nodes, position, MeterEdit::Modify);
            // These problems carry a language-table message and no column.
            if (node.failed()) problems.push_back({mr.line, {}, node.message(), {}});
        }
        for (MeterRows::Value& v : mr.checks) {
            if (!v.check) continue;
            v.input.storage_number = v.texts[0];
            v.input.tariff = v.texts[1];
            v.input.length = v.texts[2];
            v.input.position = v.texts[3];
            v.input.eng_unit = v.texts[4];
            const CheckResult value = check_value_input(v.input);
            if (value.failed()) problems.push_back({v.line, {}, value.message(), {}});
        }
    }
    if (!problems.empty()) {
        // The sort is stable, so problems on one line keep the order they were found in; the
        // result returns with empty nodes.
        std::stable_sort(problems.begin(), problems.end(),
                         [](const TableProblem& a, const TableProblem& b) { return a.line < b.line; });
        return result;
    }

    // What changes.
    for (std::size_t k = 0; k < meters.size(); ++k) {
        const MeterRows& mr = meters[k];
        if (!mr.existing) {
            ++result.meters_added;
            result.values_added += mr.meter.values.size();
            result.changes.push_back(meter_words(mr.meter, k + 1) + ": added with " +
                                     std::to_string(mr.meter.values.size()) + " variable(s)");
            continue;
        }
        const Meter& before = current[*mr.existing];
        // Values and kept data are compared too, so a meter counts as unchanged only when its
        // values and their order also stay.
        if (mr.meter == before) {
            ++result.meters_unchanged;
            continue;
        }
        std::size_t changed = 0;
        std::vector<bool> kept(before.values.size(), false);
        // A value the meter still holds as it was is unchanged; each of the others replaces a value that
        // went where it can, and is added otherwise.
        for (const MeterValue& v : mr.meter.values) {
            bool found = false;
            for (std::size_t b = 0; b < before.values.size() && !found; ++b)
                if (!kept[b] && before.values[b] == v) found = kept[b] = true;
            if (!found) ++changed;
        }
        const std::size_t same = mr.meter.values.size() - changed;
        // Continuing the example: same is 1 and removed is 3 - 1 = 2, so replaced is 2, added is
        // 1, and 0 values are removed.
        const std::size_t removed = before.values.size() - same;
        // A changed value replaces a removed one where it can.
        const std::size_t replaced = std::min(changed, removed);
        const std::size_t added = changed - replaced;
        result.values_changed += replaced;
        result.values_added += added;
        result.values_removed += removed - replaced;
        ++result.meters_changed;
        std::string line = meter_words(before, *mr.existing + 1) + ": changed";
        if (!same_meter_fields(mr.meter, before)) line += " (its own columns)";
        if (replaced) line += ", " + std::to_string(replaced) + " variable(s) changed";
        if (added) line += ", " + std::to_string(added) + " added";
        if (removed - replaced) line += ", " + std::to_string(removed - replaced) + " removed";
        // A meter's number shifts when meters before it are added, removed or moved.
        if (k + 1 != *mr.existing + 1) line += ", now meter " + std::to_string(k + 1);
        result.changes.push_back(std::move(line));
    }
    // Network meters that no row named were never marked taken, and they are dropped from the new
    // network.
    for (std::size_t k = 0; k < current.size(); ++k)
        if (!meter_taken[k]) {
            ++result.meters_removed;
            result.values_removed += current[k].values.size();
            result.changes.push_back(meter_words(current[k], k + 1) + ": removed");
        }
    // Compares the whole records, order included.
    result.unchanged =
        nodes.size() == current.size() && std::equal(nodes.begin(), nodes.end(), current.begin());
    // Every meter is then unchanged and only the order differs, so there is no change line to show
    // it otherwise.
    if (!result.unchanged && result.changes.empty())
        result.changes.push_back("the meters take another order");
    result.nodes = std::move(nodes);
    return result;
}

} // namespace gw
