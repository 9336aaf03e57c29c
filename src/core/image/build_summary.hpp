#pragma once

#include <filesystem>
#include <string>

#include "core/image/image_builder.hpp"

namespace gw {
class LanguageTable;
}

namespace gw::update {

// Adds to the warnings of a build those about the configuration it read from `project_dir`: BACnet
// objects that share a name. The build is not refused for them.
void add_configuration_warnings(BuildReport& report, const std::filesystem::path& project_dir,
                                const LanguageTable& texts);

// The summary of a build for the command line: objects per group against the table's capacity,
// section sizes against their limits, the files and any warning. One item per line.
std::string format_build_summary(const BuildReport& report, const std::vector<BankFile>& files);

} // namespace gw::update
