#pragma once

#include <optional>
#include <string>

#include "core/lang/language_table.hpp"
#include "core/scan/scan_progress.hpp"

namespace gw::scan {

// The line the Scan & Decode window's device list shows for one notification of the engine, or
// nothing for the notifications that add none (the start and the end of a primary scan).
std::optional<std::string> device_list_line(const ScanProgress& progress, const LanguageTable& texts);

} // namespace gw::scan
