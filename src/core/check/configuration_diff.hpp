#pragma once

#include <string>
#include <vector>

#include "core/check/configuration_view.hpp"

namespace gw {

// One difference between two configurations, in the integrator's terms.
struct Change {
    enum class Kind { Added, Removed, Changed, Moved };
    Kind kind = Kind::Changed;
    std::string area;  // "setting", "meter", "variable", "BDT row"
    std::string where; // "meter primary 5 (\"Heat meter\")", "... variable 2 (\"Volume\")", "row 3"
    std::string field; // the setting or field that changed; empty for a whole meter, variable or row
    std::string before, after;
};

std::string_view change_kind_name(Change::Kind kind); // "added", "removed", "changed", "moved"

// What changed from `a` to `b`: settings by name; meters matched by address, then by identification
// number (one that only one unmatched meter on each side carries), reported added, removed, moved (out of
// the order of the others) and changed field by field; their variables matched by description, then by
// position; the BDT rows by position.
std::vector<Change> diff_configurations(const ConfigurationView& a, const ConfigurationView& b);

} // namespace gw
