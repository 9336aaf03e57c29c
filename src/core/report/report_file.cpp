/*
 * Decides the output file and format from the chosen name: "site.PDF" stays a PDF and "site"
 * becomes "site.html".
 */
#include "core/report/report_file.hpp"

#include "core/common/paths.hpp"
#include "core/common/text.hpp"

namespace gw::report {

ReportFile report_file(const std::filesystem::path& chosen) {
    const std::string name = path_utf8(chosen);
    const std::string upper = to_upper_ascii(name);
    if (ends_with(upper, ".PDF")) return {chosen, true};
    if (ends_with(upper, ".HTML") || ends_with(upper, ".HTM")) return {chosen, false};
    return {utf8_path(name + ".html"), false};
}

} // namespace gw::report
