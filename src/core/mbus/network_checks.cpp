/*
 * Checks what the user typed on the meter and variable pages, returning the first failing rule's
 * message or an empty result when all pass. The address checks parse only the chosen address field
 * within its range and compare it with the address each node has in use. check_value_input tests
 * the typed text fields and then the list choices in a fixed order, so its order decides which
 * message is shown.
 */
#include "core/mbus/network_checks.hpp"

#include "core/common/parse_int.hpp"
#include "core/lang/messages.hpp"
#include "core/mbus/network_lists.hpp"

namespace gw {

namespace {

// A primary address is 0–255 and a secondary address is 0–99999999.
constexpr std::int64_t max_primary = 255;
constexpr std::int64_t max_secondary = 99999999;

// Only the field for the chosen addressing is parsed, so the other field may hold any text.
std::optional<std::int64_t> chosen_address(bool secondary, std::string_view primary,
                                           std::string_view secondary_address) {
    return secondary ? parse_int_in(secondary_address, 0, max_secondary)
                     : parse_int_in(primary, 0, max_primary);
}

} // namespace

CheckResult check_meter_input(const MeterInput& in, std::span<const Meter> nodes, int selected,
                              MeterEdit edit) {
    // A disabled node skips every address check.
    if (!in.enabled) return {};
    const auto address = chosen_address(in.secondary, in.primary, in.secondary_address);
    if (!address)
        return CheckResult::fails(in.secondary ? msg::NodeSecondaryIdRange : msg::NodePrimaryIdRange);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A `selected` of -1 never equals an index, so no node is treated as the selected one.
        const bool is_selected = static_cast<int>(i) == selected;
        // When modifying, the node is skipped so that keeping its own address does not count as a
        // clash.
        if (is_selected && edit == MeterEdit::Modify) continue;
        // The comparison ignores how each node is addressed, so a primary 5 clashes with a node
        // whose secondary address in use is 5.
        if (nodes[i].address_in_use() == *address)
            return CheckResult::fails(is_selected ? msg::NodeIdUsedBySelected : msg::NodeIdUsedByOther);
    }
    return {};
}

CheckResult check_new_meter_address(bool secondary, std::string_view primary,
                                    std::string_view secondary_address, std::span<const Meter> nodes) {
    const auto address = chosen_address(secondary, primary, secondary_address);
    if (!address)
        return CheckResult::fails(secondary ? msg::NewNodeIdSecondaryRange : msg::NewNodeIdPrimaryRange);
    for (const Meter& n : nodes)
        if (n.uses_secondary() == secondary && n.address_in_use() == *address)
            return CheckResult::fails(msg::NewNodeIdInUse);
    return {};
}

bool vife_allows_post_operation(int vife) {
    // For example, VIFE 38 and 60 allow a post operation, while 40 and 70 do not.
    return vife == 38 || vife == 39 || (vife >= 51 && vife <= 69);
}

CheckResult check_value_input(const ValueInput& in) {
    using namespace list_code;
    if (!parse_int_in(in.storage_number, 0, 0xFFFFFFFF))
        return CheckResult::fails(msg::VariableStorageNumberRange);
    if (!parse_int_in(in.tariff, 0, 0xFFFFF)) return CheckResult::fails(msg::VariableTariffRange);
    // Length is checked only for a variable-length dimension, and only when text was typed.
    if (in.dimension == DimVariableLength && !in.length.empty() && !parse_int_in(in.length, 0, 191))
        return CheckResult::fails(msg::VariableLengthRange);
    if (!parse_int_in(in.position, 1, 100)) return CheckResult::fails(msg::VariablePositionRange);
    if (!parse_int_in(in.eng_unit, 0, 65535)) return CheckResult::fails(msg::VariableEngUnitRange);
    // By position, a string data type needs a variable-length dimension.
    if (in.by_position && in.bacnet_data_type == DataTypeString && in.dimension != DimVariableLength)
        return CheckResult::fails(msg::VariableStringNeedsVariableLength);
    // By position only an analog input may have a post operation; otherwise types from
    // TypeTimePoint up are refused, and a type taken from the VIFE needs an allowed VIFE.
    if (in.post_operation != PostOperationNone) {
        if (in.by_position) {
            if (in.bacnet_data_type != DataTypeAnalogInput)
                return CheckResult::fails(msg::VariableNoPostOperationForDataType);
        } else {
            if (in.type_of_data >= TypeTimePoint)
                return CheckResult::fails(msg::VariableNoPostOperationForTypeOfData);
            if (in.type_of_data == TypeInVife && !vife_allows_post_operation(in.vife))
                return CheckResult::fails(msg::VariableNoPostOperationForVife);
        }
    }
    return {};
}

} // namespace gw
