#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// Comma-separated tables as spreadsheet programs write them (RFC 4180): a field holding the separator, a
// double quote or a line break is quoted, and a quote inside it is doubled. Text is UTF-8.

// One record with the line of the file it starts on (from 1; a quoted line break makes a record span
// several lines).
struct CsvRecord {
    std::size_t line = 0;
    std::vector<std::string> fields;
};

struct CsvRead {
    std::vector<CsvRecord> records;
    char separator = ';';
    std::string error;          // empty when the whole text was read; otherwise why not, and no records
    std::size_t error_line = 0; // where the reading stopped
};

// Reads a table whose first record is its header. The separator is the one of ';' and ',' that the
// header holds more of outside quotes (';' when neither). A byte-order mark is skipped; lines end in LF
// or CR LF; blank lines are skipped. A text that is not UTF-8 (a table saved in a code page) is refused.
CsvRead read_csv(std::string_view text);

// Appends one record, ended by CR LF. A field holding a quote, a line break, either separator or a blank at
// either end is quoted.
void append_csv_record(std::string& out, std::span<const std::string> fields, char separator);

// The byte-order mark that tells spreadsheet programs the file is UTF-8.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

} // namespace gw
