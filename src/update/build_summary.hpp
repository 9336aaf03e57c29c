#pragma once

#include <string>

#include "update/image_builder.hpp"

namespace gw::update {

// The summary of a build for the command line: objects per group against the table's capacity,
// section sizes against their limits, the files and any warning. One item per line.
std::string format_build_summary(const BuildReport& report, const std::vector<BankFile>& files);

} // namespace gw::update
