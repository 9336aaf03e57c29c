#pragma once

#include <filesystem>

namespace gw::report {

// The file dialog filter of the main window's Report... (the system's "name|pattern|..." form).
inline constexpr const char* ReportFileFilter = "HTML (*.html)|*.html|PDF (*.pdf)|*.pdf";

// The file a report is written to, and as what: a name ending in ".pdf" (any letter case) is a PDF; one
// ending in ".html" or ".htm" an HTML file; any other name gets ".html" appended.
struct ReportFile {
    std::filesystem::path file;
    bool pdf = false;
};
ReportFile report_file(const std::filesystem::path& chosen);

} // namespace gw::report
