#pragma once

#include <string>
#include <vector>

#include "core/check/configuration.hpp"
#include "core/check/finding.hpp"

namespace gw {

class LanguageTable;

// The findings Update Device shows before it builds: all of check_configuration's but those the build
// tells itself as it always has (a document it cannot read and its refusals, as errors; object names
// several objects share, as its warning).
std::vector<Finding> findings_before_build(const Configuration& configuration, const LanguageTable& texts);

// The findings as one message for a window: a lead line, then one line each ("Error: M_Bus.xml: node 2
// ("Water meter"): ..."), at most `shown` of them and the number of the others.
std::string findings_message(const std::vector<Finding>& findings, const LanguageTable& texts,
                             std::size_t shown = 20);

} // namespace gw
