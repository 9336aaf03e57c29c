/*
 * Builds the network tree's texts for nodes and variables from their address and description.
 */
#include "core/mbus/tree_labels.hpp"

namespace gw {

// Address 5 with description Boiler gives "ID 5 - Boiler".
std::string node_label(const Meter& node) {
    std::string s = "ID ";
    s += std::to_string(node.address_in_use());
    s += " - ";
    s += node.Description;
    return s;
}

std::string variable_label(const MeterValue& var) {
    return "VAR - " + var.Description;
}

} // namespace gw
