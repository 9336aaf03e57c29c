#pragma once

#include <string>

#include "core/report/report_model.hpp"

namespace gw::report {

// The report as one self-contained HTML file: UTF-8, the style sheet inline, no script and no outside
// resource, so that it opens anywhere and stays the same when archived. Printed, it is laid out for A4:
// each part on a new page, table headers repeated on every page, page numbers where the browser has
// them. The window prints the same text through Qt's text document, which reads the same markup.
std::string report_html(const Report& report);

} // namespace gw::report
