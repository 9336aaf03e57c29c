#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bacnet/ede_rows.hpp"
#include "core/common/result.hpp"

namespace gw {

// The name the file is written under: ".csv" is appended unless the chosen name already ends in ".CSV" in
// any letter case.
std::filesystem::path ede_file_name(const std::filesystem::path& chosen);

// The local time written into the file's TIMESTAMP_OF_LAST_CHANGE line.
struct LocalTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};
LocalTime local_time_now();

// A field as written: unchanged, unless it holds ";", a double quote or a line break, which would shift or
// break its row; such a field is written in double quotes with its inner double quotes doubled.
std::string ede_field(std::string_view text);

// The whole file as written: the seven header lines, then one line per row, CR LF after every line,
// Windows-1252 (a character that code page lacks becomes "?").
std::string ede_file_text(std::string_view project_name, const std::vector<EdeObject>& rows,
                          const LocalTime& now);

// What export_ede writes, or the parser's message for a document that is not well-formed.
struct EdeExport {
    std::string text;
    std::optional<std::string> error;
    std::vector<EdeObject> rows; // as written
};
EdeExport ede_export_text(std::string_view project_name, const std::filesystem::path& pargen_file,
                          const std::filesystem::path& mbus_file, const LocalTime& now);

// The EDE export: reads ParGen.xml and M_Bus.xml (a missing one gives its defaults), builds the rows and
// writes the file in Windows-1252, atomically, replacing any file of that name. Fails with the parser's
// message for a document that is not well-formed (nothing is written), or with the operating system's error.
Status export_ede(std::string_view project_name, const std::filesystem::path& pargen_file,
                  const std::filesystem::path& mbus_file, const std::filesystem::path& output_file,
                  const LocalTime& now);

} // namespace gw
