/*
 * Builds a meter list of any size for benchmarks, filling each meter and each of its values from
 * their indices. The same counts always give the same list.
 */
#pragma once

#include <string>
#include <vector>

#include "core/mbus/network_model.hpp"

namespace gw::bench {

// A large site: `nodes` meters with `vars` values each, every attribute with a non-default value.
inline std::vector<Meter> sample_network(int nodes, int vars) {
    std::vector<Meter> list;
    list.reserve(nodes);
    for (int n = 0; n < nodes; ++n) {
        Meter node;
        node.Description = "Heat meter staircase " + std::to_string(n);
        node.Node_ID_Type = n % 2;
        node.Node_ID_Primary = n % 251;
        node.Node_ID_Secondary = 10000000 + n;
        node.Node_State = 1;
        node.Ident_Num = 1;
        node.Var_List_Type = n % 3 == 0;
        node.Cut_After = 3;
        for (int v = 0; v < vars; ++v) {
            MeterValue var;
            var.Description = "Value " + std::to_string(v) + " of meter " + std::to_string(n);
            var.Type_Of_Data = v % 26;
            var.Dimension = v % 8;
            // Counts down from the largest 32-bit unsigned value, so value 0 gets 4294967295 and
            // value 2 gets 4294967293.
            var.Storage_Number = 4294967295u - static_cast<unsigned>(v);
            var.Tariff = v;
            // The product wraps to 8 bits, so value 40 gives 280, stored as 24.
            var.VIFE = static_cast<std::uint8_t>(v * 7);
            var.Position = static_cast<std::uint8_t>(v + 1);
            var.BACnet_EngUnit = static_cast<std::uint16_t>(v * 11);
            var.Post_Operation = static_cast<std::uint8_t>(v % 19);
            node.values.push_back(var);
        }
        // Moving hands over the meter's filled value list without copying it.
        list.push_back(std::move(node));
    }
    return list;
}

} // namespace gw::bench
