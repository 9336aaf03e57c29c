#pragma once

#include <span>
#include <string_view>

#include "core/common/check_result.hpp"
#include "core/mbus/network_model.hpp"

namespace gw {

// The checks the network window runs before it stores what the user typed.

// The node page as typed.
struct MeterInput {
    bool enabled = true;
    bool secondary = false; // "Secondary ID Node" chosen
    std::string_view primary;
    std::string_view secondary_address;
};

enum class MeterEdit { Add, Modify };

// The meter page's check: a disabled node passes unchecked. Otherwise the chosen address must be in range
// (msg::NodePrimaryIdRange, msg::NodeSecondaryIdRange) and differ from the address in use of every other
// node, whatever its kind of addressing and whether enabled. `selected` is the node selected in the window
// (-1 for none): skipped when it is the node being modified; when adding while one of its variables is
// selected it is compared too and a clash with it gives msg::NodeIdUsedBySelected instead of
// msg::NodeIdUsedByOther.
CheckResult check_meter_input(const MeterInput& in, std::span<const Meter> nodes, int selected,
                              MeterEdit edit);

// New Node ID check (pasting a node): the chosen address must be in range (msg::NewNodeIdPrimaryRange,
// msg::NewNodeIdSecondaryRange) and unused by every node of the same kind of addressing
// (msg::NewNodeIdInUse).
CheckResult check_new_meter_address(bool secondary, std::string_view primary,
                                    std::string_view secondary_address, std::span<const Meter> nodes);

// The variable page as typed. List fields are positions; text fields are as typed.
struct ValueInput {
    bool by_position = false; // the node in question's arrangement
    int type_of_data = 0;
    int dimension = 0;
    int vife = 0;
    int bacnet_data_type = 0;
    int post_operation = 0;
    std::string_view storage_number;
    std::string_view tariff;
    std::string_view length; // empty counts as 0
    std::string_view position;
    std::string_view eng_unit;
};

// Variable check: the messages from msg::VariableStorageNumberRange to msg::VariableNoPostOperationForVife,
// in the order of their rules.
CheckResult check_value_input(const ValueInput& in);

// Whether a post operation may scale a "Type of  Data in VIFE" value with this VIFE: exactly the VIFEs
// presented as analog values.
bool vife_allows_post_operation(int vife);

} // namespace gw
