#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/mbus/network_lists.hpp"
#include "core/mbus/network_source.hpp"
#include "core/mbus/object_kind.hpp"

namespace gw {

// How every reader of M_Bus.xml takes a value from the document, and which nodes and variables the
// device polls and presents. The network window, the image builder and the EDE export all read through
// these rules, so a hand-edited value means the same to each of them; each keeps its own default for a
// value that is missing.

// A number as a field of T's width holds it: its low bits, so "256" in a byte is 0 and "-1" is
// 255. Nothing when the attribute is missing or its text is no number.
template <typename T> std::optional<T> field_value(std::optional<std::int64_t> number) {
    if (!number) return std::nullopt;
    return static_cast<T>(static_cast<std::uint64_t>(*number));
}

// A node is polled unless its Enable_Node reads as a number other than 1 (missing or no number: polled).
bool node_enabled(const MeterSource& node);
// A variable is read and presented only when its Enable is exactly "1".
bool variable_enabled(const ValueSource& var);
// The device has a node when it is enabled and at least one of its variables is.
bool node_included(const MeterSource& node);
// A node is a wireless meter when its MBus_Type reads as a number other than 1 (missing or no number:
// wired). Meters of other products of the family carry it; this system's window keeps it as it stands.
bool node_wireless(const MeterSource& node);

// The kind of addressing and the two addresses of a node.
struct NodeAddressing {
    std::uint8_t id_type = 0; // Node_ID_Type: any value but 0 uses the secondary address
    std::optional<std::uint32_t> primary;
    std::optional<std::uint32_t> secondary;
    bool from_id = false; // an older document's single ID gave the address in use; the other one is 1

    bool uses_secondary() const { return id_type != 0; }
};
NodeAddressing node_addressing(const MeterSource& node);

// The node-state code a node record carries: Node_State's low 8 bits, 0x81 when that is 1 and NS_VarType
// reads as 1.
std::uint8_t node_state_code(const MeterSource& node);

// The object of a node-state or identification-number code: 0x81 an analog input, 1 a positive integer.
// Any other code gives no object (a code other than 0 still takes value memory).
ObjectKind node_value_kind(std::uint8_t code);

// One enabled variable of an included node, with the values the device gets. Every number has the width
// of its field in the images; texts are views of the document's text (UTF-8), which must outlive them;
// each output encodes them its own way.
struct IncludedValue {
    std::uint8_t Type_Of_Data = 0;
    std::uint8_t Function_Field = 0; // the M-Bus function field: list F with minimum and maximum exchanged
    std::uint8_t Dimension = 0;
    std::uint8_t unit = 0;
    std::uint32_t Storage_Num = 0;
    std::uint32_t Tarif = 0;
    std::uint8_t VIFE = 0;
    std::uint8_t BCDtoINT = 0;
    std::uint8_t Length = 0;        // only for variable length
    std::uint8_t Len_VIF_ASCII = 0; // characters of VIF_ASCII, only for "VIF is in ASCII"
    std::string_view VIF_ASCII;     // only for "VIF is in ASCII"
    std::uint8_t Position = 1;
    std::uint16_t BACnet_EngUnit = list_code::NoUnits;
    std::uint16_t BACnet_DataType = 0;
    std::uint8_t Post_Ope = 0;
    std::string_view Desc;

    bool operator==(const IncludedValue&) const = default;
};

// Identification and key of a wireless meter.
struct WirelessDevice {
    std::uint16_t ManID = 0;
    std::uint32_t Add = 0;
    std::uint8_t Ver = 0;
    std::uint8_t DevType = 0;
    std::uint8_t En_Key = 0;
    std::array<std::uint8_t, 16> Key{}; // zero unless En_Key is 1

    bool operator==(const WirelessDevice&) const = default;
};

// One included node with the values the device gets, read once; each image pass takes it as a wired or
// as a wireless node.
struct IncludedMeter {
    bool wireless = false;

    // As a wired node.
    std::uint8_t ID_Type = 0;
    std::uint32_t ID_Primary = 0;
    std::uint32_t ID_Secondary = 0;
    std::uint8_t SND_NKE = 0;
    std::uint8_t Reset_App = 0;
    std::uint8_t Cut_After = 250; // frames: the attribute + 1

    // As a wireless node.
    WirelessDevice device;

    std::uint8_t Node_State = 0; // node_state_code
    std::uint8_t Ident_Num = 0;
    std::uint8_t BCDtoINT_IN = 0;
    std::uint8_t Swap_IN = 0;
    std::uint8_t Var_Type = 0; // list L: anything but 0 is "By Position"
    std::string_view Desc;

    std::vector<IncludedValue> values; // the enabled variables, in order

    bool operator==(const IncludedMeter&) const = default;

    // The wired address in use.
    std::uint32_t wired_address() const { return ID_Type != 0 ? ID_Secondary : ID_Primary; }
};

// The included nodes in document order, with their enabled variables. Their texts view the source's
// document.
std::vector<IncludedMeter> included_network(const NetworkSource& source);

} // namespace gw
