#pragma once

#include <string>
#include <vector>

#include "core/bacnet/ede_network.hpp"

namespace gw {

// One object of the EDE file, its seven fields in column order.
struct EdeObject {
    std::string Keyname;
    std::string DevObjInstance;
    std::string ObjectName;
    std::string ObjectType;
    std::string ObjectInstance;
    std::string Description;
    std::string UnitCode;
};

// The node's part of the keynames: P-<primary>, S-<secondary> or W-<wireless address in 8 hex digits>.
std::string ede_node_key(const IncludedMeter& node);

// The object rows: the wired nodes, then the wireless ones, each in document order (node state,
// identification number, then each variable, each only when it has an object), then the four device rows.
// Instances count per object type over the whole list.
std::vector<EdeObject> build_ede_rows(const EdeParameters& params, const std::vector<IncludedMeter>& nodes);
inline std::vector<EdeObject> build_ede_rows(const EdeParameters& params, const EdeNetwork& network) {
    return build_ede_rows(params, network.nodes);
}

} // namespace gw
