#pragma once

#include <filesystem>
#include <string>

#include "core/common/result.hpp"

namespace gw::ui {

// The report's HTML laid out by Qt's text document on A4 pages, numbered, as one PDF file: the same text
// and the same parts on their own pages as the browser prints. Written atomically; on failure the
// operating system's error.
Status write_report_pdf(const std::string& html, const std::filesystem::path& file);

// The PDF's bytes, for the writer and the tests.
std::string report_pdf(const std::string& html);

} // namespace gw::ui
