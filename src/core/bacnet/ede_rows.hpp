#pragma once

#include <cstddef>
#include <cstdint>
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

// What a row stands for: a node's state or identification number, one of its values, or one of the
// device's command objects.
struct EdeRowOrigin {
    enum class Part : std::uint8_t { NodeState, Identification, Value, Device };
    Part part = Part::Device;
    std::size_t node = 0;  // index into the nodes given
    std::size_t value = 0; // index into that node's values
};

// The node's part of the keynames: P-<primary>, S-<secondary> or W-<wireless address in 8 hex digits>.
std::string ede_node_key(const IncludedMeter& node);

// The object rows: the wired nodes, then the wireless ones, each in document order (node state,
// identification number, then each variable, each only when it has an object), then the four device rows.
// Instances count per object type over the whole list. With `origins`, it receives one entry per row.
std::vector<EdeObject> build_ede_rows(const EdeParameters& params, const std::vector<IncludedMeter>& nodes,
                                      std::vector<EdeRowOrigin>* origins = nullptr);
inline std::vector<EdeObject> build_ede_rows(const EdeParameters& params, const EdeNetwork& network) {
    return build_ede_rows(params, network.nodes);
}

} // namespace gw
