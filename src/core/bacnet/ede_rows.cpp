/*
 * Turns the included M-Bus nodes and the ParGen values into the EDE object rows. build_ede_rows
 * runs one RowBuilder over the wired nodes, then the wireless ones, then adds the four device
 * rows. The builder appends to the caller's vector and, when one is given, to an origins vector
 * kept in step with it. Instance numbers come from four counters that run across the whole list,
 * so no two objects counted together share an instance. Keynames join the device instance text,
 * node key, name and instance with "_".
 */
#include "core/bacnet/ede_rows.hpp"

#include <array>
#include <cstdio>

#include "core/comm/object_naming.hpp"
#include "core/common/encoding.hpp"
#include "core/mbus/network_lists.hpp"
#include "core/mbus/object_kind.hpp"

namespace gw {

namespace {

// The unit code of rows that have no unit, kept as text for the UnitCode field.
const std::string NoUnits = std::to_string(list_code::NoUnits);
// The object type code of the device's command objects; the companion file names it Multistate
// Output.
constexpr int MultiStateOutput = 14;

class RowBuilder {
public:
    RowBuilder(const EdeParameters& params, std::vector<EdeObject>& rows, std::vector<EdeRowOrigin>* origins)
        : params_(params), rows_(rows), origins_(origins) {}

    // The origin records `index`, the node's position in the list given, not its position in the
    // output order.
    void add_node(const IncludedMeter& node, std::size_t index) {
        using Part = EdeRowOrigin::Part;
        const std::string key = ede_node_key(node);
        add(key, std::string("NS_").append(node.Desc), node_value_kind(node.Node_State), NoUnits,
            {Part::NodeState, index, 0});
        add(key, std::string("IN_").append(node.Desc), node_value_kind(node.Ident_Num), NoUnits,
            {Part::Identification, index, 0});
        for (std::size_t i = 0; i < node.values.size(); ++i) {
            const IncludedValue& v = node.values[i];
            const ObjectKind kind =
                variable_object_kind(node.Var_Type, v.Dimension, v.Type_Of_Data, v.VIFE, v.BACnet_DataType);
            add(key, std::string(v.Desc), kind, std::to_string(v.BACnet_EngUnit), {Part::Value, index, i});
        }
    }

    // The device rows use their own instances 0 to 3 and none of the shared counters; their
    // origins all name node 0.
    void add_device_rows() {
        // The names of the device's command objects, cut as the images cut them (only a device instance
        // the window refuses can make one longer than the limit).
        std::array<std::string, 4> names =
            command_object_names(params_.name_limit >= 32, params_.device_number);
        for (std::string& name : names)
            if (name.size() > params_.name_limit) name.resize(params_.name_limit);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string instance = std::to_string(i);
            rows_.push_back({params_.DevObjInstance + "_" + names[i] + "_" + instance, params_.DevObjInstance,
                             names[i], std::to_string(MultiStateOutput), instance, names[i],
                             std::string(NoUnits)});
            if (origins_) origins_->push_back({EdeRowOrigin::Part::Device, 0, i});
        }
    }

private:
    // A value without an object gets no row and uses no instance.
    void add(const std::string& key, const std::string& full_name, ObjectKind kind, std::string_view unit,
             const EdeRowOrigin& origin) {
        // Returning before the origin is pushed and the counter advanced keeps the origins one per
        // row and leaves no gap in the instances.
        if (kind == ObjectKind::None) return;
        if (origins_) origins_->push_back(origin);
        // A text of no more bytes than the limit has no more characters either.
        const std::string name =
            full_name.size() <= params_.name_limit ? full_name : utf8_prefix(full_name, params_.name_limit);
        // The counter is advanced after it is read: the first analog input gets "0", the next "1".
        const std::string instance = std::to_string(counters_[counter_of(kind)]++);
        rows_.push_back({params_.DevObjInstance + "_" + key + "_" + name + "_" + instance,
                         params_.DevObjInstance, name, std::to_string(bacnet_object_type(kind)), instance,
                         name, std::string(unit)});
    }

    // Positive integer values take counter 3; None never gets here, because add returns first.
    static std::size_t counter_of(ObjectKind kind) {
        switch (kind) {
        case ObjectKind::AnalogInput:
            return 0;
        case ObjectKind::CharacterStringValue:
            return 1;
        case ObjectKind::DateTimeValue:
            return 2;
        case ObjectKind::PositiveIntegerValue:
        case ObjectKind::None:
            break;
        }
        return 3;
    }

    const EdeParameters& params_;
    std::vector<EdeObject>& rows_;
    std::vector<EdeRowOrigin>* origins_;
    std::array<long long, 4> counters_{}; // analog, string, date-time, integer
};

} // namespace

std::string ede_node_key(const IncludedMeter& node) {
    // A wireless address is written as eight upper-case hex digits: address 0x12AB gives
    // "W-000012AB".
    if (node.wireless) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(node.device.Add));
        return std::string("W-") + hex;
    }
    // ID_Type 0 gives the P- key; any other value gives S-.
    return (node.ID_Type == 0 ? "P-" : "S-") + std::to_string(node.wired_address());
}

std::vector<EdeObject> build_ede_rows(const EdeParameters& params, const std::vector<IncludedMeter>& nodes,
                                      std::vector<EdeRowOrigin>* origins) {
    std::vector<EdeObject> rows;
    // Clearing keeps origin i matched to row i even when the vector held entries before.
    if (origins) origins->clear();
    RowBuilder builder(params, rows, origins);
    // Scanning the list twice keeps document order within the wired nodes and within the wireless
    // ones.
    for (const bool wireless : {false, true}) // wired first, as the object table has them
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].wireless == wireless) builder.add_node(nodes[i], i);
    builder.add_device_rows();
    return rows;
}

} // namespace gw
