/*
 * Turns a NetworkSource's nodes and variables into IncludedMeter and IncludedValue records holding
 * the numbers the device images use. included_network walks the nodes in document order and keeps
 * those node_included accepts. It reads each kept node with read_node and appends read_variable's
 * result for each enabled variable. Most numeric attributes pass through value_or, which narrows
 * them to the field's width or falls back to a per-field default. The enable and type tests
 * instead compare the full number or the raw text.
 */
#include "core/mbus/included_network.hpp"

#include "core/common/encoding.hpp"
#include "core/mbus/network_lists.hpp"

namespace gw {

namespace {

using N = NodeAttribute;
using V = VariableAttribute;

constexpr std::uint8_t NodeValueAnalogInput = 0x81;
constexpr std::uint8_t NodeValuePositiveInteger = 1;

// Keeps T's low bits of the attribute's number and uses fallback only when the attribute is
// missing or not a number. For example, "300" read as std::uint8_t gives 44, and "0" gives 0, not
// the fallback.
template <typename T, typename Element, typename Key> T value_or(const Element& e, Key k, T fallback) {
    return field_value<T>(e.number(k)).value_or(fallback);
}

IncludedValue read_variable(const ValueSource& v) {
    IncludedValue out;
    out.Type_Of_Data = value_or<std::uint8_t>(v, V::Type, 0);
    out.Function_Field = value_or<std::uint8_t>(v, V::Fun_Field, 0);
    // Exchanges the minimum and maximum function-field codes and passes every other code through;
    // the else stops a value that was just swapped from being swapped back.
    if (out.Function_Field == list_code::FunctionFieldMinimum)
        out.Function_Field = list_code::FunctionFieldMaximum;
    else if (out.Function_Field == list_code::FunctionFieldMaximum)
        out.Function_Field = list_code::FunctionFieldMinimum;
    out.Dimension = value_or<std::uint8_t>(v, V::Dim, 0);
    out.unit = value_or<std::uint8_t>(v, V::Unit, 0);
    out.Storage_Num = value_or<std::uint32_t>(v, V::StoNumber, 0);
    out.Tarif = value_or<std::uint32_t>(v, V::Tariff, 0);
    out.VIFE = value_or<std::uint8_t>(v, V::VIFE, 0);
    out.BCDtoINT = value_or<std::uint8_t>(v, V::BCDtoINT, 0);
    if (out.Dimension == list_code::DimVariableLength) out.Length = value_or<std::uint8_t>(v, V::Length, 0);
    // For any other type the text is ignored even when present. Len_VIF_ASCII is utf8_length of
    // the text narrowed to a byte, so a length of 256 would store 0.
    if (out.Type_Of_Data == list_code::TypeVifAscii)
        if (auto unit = v.text(V::VIF_ASCII)) {
            out.VIF_ASCII = *unit;
            out.Len_VIF_ASCII = static_cast<std::uint8_t>(utf8_length(*unit));
        }
    out.Position = value_or<std::uint8_t>(v, V::Position, 1);
    out.BACnet_EngUnit = value_or<std::uint16_t>(v, V::BACnet_EngUnits, list_code::NoUnits);
    // When missing, the data type falls back to the analog-input code, not to IncludedValue's
    // member default of 0.
    out.BACnet_DataType = value_or<std::uint16_t>(v, V::BACnet_DataType, list_code::DataTypeAnalogInput);
    out.Post_Ope = value_or<std::uint8_t>(v, V::Post_Operation, list_code::PostOperationNone);
    out.Desc = v.text(V::Desc).value_or(std::string_view());
    return out;
}

IncludedMeter read_node(const MeterSource& n) {
    IncludedMeter out;
    out.wireless = node_wireless(n);

    const NodeAddressing a = node_addressing(n);
    out.ID_Type = a.id_type;
    out.ID_Primary = a.primary.value_or(0);
    out.ID_Secondary = a.secondary.value_or(0);
    out.SND_NKE = value_or<std::uint8_t>(n, N::Send_SND_NKE, 0);
    out.Reset_App = value_or<std::uint8_t>(n, N::Reset_App, 0);
    // The record holds the number of frames, the document that number less one.
    if (const auto cut = n.number(N::Cut_After))
        out.Cut_After = static_cast<std::uint8_t>(static_cast<std::uint64_t>(*cut) + 1);

    WirelessDevice& d = out.device;
    d.ManID = value_or<std::uint16_t>(n, N::wMBus_ManID, 0);
    d.Add = value_or<std::uint32_t>(n, N::wMBus_Add, 0);
    d.Ver = value_or<std::uint8_t>(n, N::wMBus_Ver, 0);
    d.DevType = value_or<std::uint8_t>(n, N::wMBus_DevType, 0);
    d.En_Key = value_or<std::uint8_t>(n, N::wMBus_En_Key, 0);
    // En_Key is tested after narrowing to a byte, so a document value of 257 also reads the key.
    // Each key byte comes from the attribute that wireless_key(k) gives.
    if (d.En_Key == 1)
        for (std::size_t k = 0; k < d.Key.size(); ++k)
            d.Key[k] = value_or<std::uint8_t>(n, wireless_key(k), 0);

    out.Node_State = node_state_code(n);
    out.Ident_Num = value_or<std::uint8_t>(n, N::Ident_Num, 0);
    out.BCDtoINT_IN = value_or<std::uint8_t>(n, N::BCDtoINT_IN, 0);
    out.Swap_IN = value_or<std::uint8_t>(n, N::Swap_IN, 0);
    out.Var_Type = value_or<std::uint8_t>(n, N::Var_List_Type, list_code::VarListByType);
    out.Desc = n.text(N::Descrizione).value_or(std::string_view());
    return out;
}

} // namespace

// Compares the full number without narrowing, so Enable_Node "257" disables the node, though it
// would read as 1 in a byte field.
bool node_enabled(const MeterSource& node) {
    const auto e = node.number(N::Enable_Node);
    return !e || *e == 1;
}

// Tests the raw text, not a number: "1" enables, while "01", " 1" or a missing attribute (null) do
// not.
bool variable_enabled(const ValueSource& var) {
    const char* enable = var.raw(V::Enable);
    return enable && enable[0] == '1' && enable[1] == '\0';
}

bool node_included(const MeterSource& node) {
    if (!node_enabled(node)) return false;
    for (const ValueSource& v : node.variables())
        if (variable_enabled(v)) return true;
    return false;
}

// Also compared at full width, so MBus_Type 257 counts as wireless.
bool node_wireless(const MeterSource& node) {
    const auto t = node.number(N::MBus_Type);
    return t && *t != list_code::MBusTypeWired;
}

NodeAddressing node_addressing(const MeterSource& node) {
    NodeAddressing a;
    a.id_type = value_or<std::uint8_t>(node, N::Node_ID_Type, 0);
    // id_type is read first because uses_secondary depends on it. A single ID attribute wins over
    // ID_Primary and ID_Secondary. With Node_ID_Type 0 and ID 5, the primary is 5 and the
    // secondary 1; with Node_ID_Type 2, the secondary is 5 and the primary 1.
    if (const auto id = field_value<std::uint32_t>(node.number(N::ID))) {
        a.from_id = true;
        (a.uses_secondary() ? a.secondary : a.primary) = *id;
        (a.uses_secondary() ? a.primary : a.secondary) = 1;
    } else {
        // Without ID, each address stays empty when its attribute is missing; read_node turns an
        // empty address into 0.
        a.primary = field_value<std::uint32_t>(node.number(N::ID_Primary));
        a.secondary = field_value<std::uint32_t>(node.number(N::ID_Secondary));
    }
    return a;
}

std::uint8_t node_state_code(const MeterSource& node) {
    const std::uint8_t state = value_or<std::uint8_t>(node, N::Node_State, 0);
    // Node_State is narrowed before the test, so 257 also counts as 1. NS_VarType is compared at
    // full width, and a missing NS_VarType never matches.
    if (state == NodeValuePositiveInteger && node.number(N::NS_VarType) == list_code::NodeStateAnalogInput)
        return NodeValueAnalogInput;
    return state;
}

ObjectKind node_value_kind(std::uint8_t code) {
    if (code == NodeValueAnalogInput) return ObjectKind::AnalogInput;
    if (code == NodeValuePositiveInteger) return ObjectKind::PositiveIntegerValue;
    return ObjectKind::None;
}

std::vector<IncludedMeter> included_network(const NetworkSource& source) {
    std::vector<IncludedMeter> nodes;
    for (const MeterSource& n : source.nodes()) {
        if (!node_included(n)) continue;
        // The values are filled through the reference that emplace_back returns, before the next
        // emplace_back can move it. The reserve uses the count of all variables, enabled or not,
        // as an upper bound.
        IncludedMeter& node = nodes.emplace_back(read_node(n));
        node.values.reserve(n.variables().size());
        for (const ValueSource& v : n.variables())
            if (variable_enabled(v)) node.values.push_back(read_variable(v));
    }
    return nodes;
}

} // namespace gw
