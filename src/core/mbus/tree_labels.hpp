#pragma once

#include <string>

#include "core/mbus/network_model.hpp"

namespace gw {

// Label of a node in the network tree: "ID " + the address in use + " - " + description.
std::string node_label(const Meter& node);

// Label of a variable: "VAR - " + description.
std::string variable_label(const MeterValue& var);

} // namespace gw
