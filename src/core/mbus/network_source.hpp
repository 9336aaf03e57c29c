#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace gw {

// M_Bus.xml as the document holds it, read in one pass that the network window, the image builder and the
// EDE export share: every element child of the root is a node and every element child of a node a
// variable, whatever their names. Each attribute gives its text and its number by one rule; of a repeated
// name the first counts. The views point into the parsed document, which must outlive the source.

// The document's element names: the root's, and those the writers give nodes and variables.
inline constexpr std::string_view NetworkRootName = "M-Bus_Network";
inline constexpr std::string_view NodeElementName = "Nodo";
inline constexpr std::string_view VariableElementName = "Variabile";

// The number of an attribute's text: parse_int's rule (blanks, sign, "$" or "0x" hexadecimal; anything
// else is no number).
std::optional<std::int64_t> attribute_number(const char* text);

// The attributes readers look up by name.
enum class NodeAttribute : std::uint8_t {
    Enable_Node,
    ID_Primary,
    ID_Secondary,
    Descrizione,
    Send_SND_NKE,
    Reset_App,
    Node_State,
    Ident_Num,
    BCDtoINT_IN,
    Swap_IN,
    Node_ID_Type,
    Var_List_Type,
    Cut_After,
    NS_VarType,
    IN_VarType,
    ID, // the single address of older documents
    MBus_Type,
    wMBus_ManID,
    wMBus_Add,
    wMBus_Ver,
    wMBus_DevType,
    wMBus_En_Key,
    wMBus_Key_1, // the sixteen key bytes follow in order
    wMBus_Key_16 = wMBus_Key_1 + 15,
};
inline constexpr std::size_t NodeAttributeCount = static_cast<std::size_t>(NodeAttribute::wMBus_Key_16) + 1;

enum class VariableAttribute : std::uint8_t {
    Enable,
    Desc,
    Type,
    Fun_Field,
    Dim,
    Unit,
    StoNumber,
    Tariff,
    VIFE,
    BCDtoINT,
    VIF_ASCII,
    Length,
    Position,
    BACnet_EngUnits,
    BACnet_DataType,
    Post_Operation,
};
inline constexpr std::size_t VariableAttributeCount =
    static_cast<std::size_t>(VariableAttribute::Post_Operation) + 1;

// The attributes' names, in the order of their keys.
inline constexpr std::array<std::string_view, NodeAttributeCount> NodeAttributeNames = {
    "Enable_Node",  "ID_Primary",   "ID_Secondary",  "Descrizione",  "Send_SND_NKE", "Reset_App",
    "Node_State",   "Ident_Num",    "BCDtoINT_IN",   "Swap_IN",      "Node_ID_Type", "Var_List_Type",
    "Cut_After",    "NS_VarType",   "IN_VarType",    "ID",           "MBus_Type",    "wMBus_ManID",
    "wMBus_Add",    "wMBus_Ver",    "wMBus_DevType", "wMBus_En_Key", "wMBus_Key_1",  "wMBus_Key_2",
    "wMBus_Key_3",  "wMBus_Key_4",  "wMBus_Key_5",   "wMBus_Key_6",  "wMBus_Key_7",  "wMBus_Key_8",
    "wMBus_Key_9",  "wMBus_Key_10", "wMBus_Key_11",  "wMBus_Key_12", "wMBus_Key_13", "wMBus_Key_14",
    "wMBus_Key_15", "wMBus_Key_16"};

inline constexpr std::array<std::string_view, VariableAttributeCount> VariableAttributeNames = {
    "Enable",          "Desc",          "Type",     "Fun_Field", "Dim",    "Unit",     "StoNumber",
    "Tariff",          "VIFE",          "BCDtoINT", "VIF_ASCII", "Length", "Position", "BACnet_EngUnits",
    "BACnet_DataType", "Post_Operation"};

std::string_view attribute_name(NodeAttribute a);
std::string_view attribute_name(VariableAttribute a);

// Variable attributes only the scan's save writes. No reader here looks them up: the window keeps them as
// attributes it does not edit.
inline constexpr std::string_view ModRegAttributeName = "ModReg";
inline constexpr std::string_view ModScaleAttributeName = "ModScale";
inline constexpr std::string_view SwapAttributeName = "SWAP";

inline NodeAttribute wireless_key(std::size_t k) { // k = 0..15
    return static_cast<NodeAttribute>(static_cast<std::size_t>(NodeAttribute::wMBus_Key_1) + k);
}

// An attribute's value as read.
struct AttributeValue {
    std::string_view text;
    std::optional<std::int64_t> number;
};

// One attribute of an element, in document order.
struct AttributeRead {
    static constexpr std::uint8_t NoKey = 0xFF;

    std::string_view name;
    std::string_view text;
    std::optional<std::int64_t> number;
    // Its NodeAttribute or VariableAttribute when it is the attribute readers find by that name (the first
    // of the name); NoKey otherwise.
    std::uint8_t key = NoKey;
};

class NetworkSource;

// A node or a variable: its element and the attributes readers look up.
template <typename Key, std::size_t N> class ElementSource {
public:
    pugi::xml_node element() const { return element_; }

    bool has(Key k) const { return values_[index(k)] != nullptr; }
    // The attribute's text as parsed, ended by NUL; null when the element has none.
    const char* raw(Key k) const { return values_[index(k)]; }
    std::optional<AttributeValue> operator[](Key k) const {
        const char* v = values_[index(k)];
        if (!v) return std::nullopt;
        return AttributeValue{v, attribute_number(v)};
    }
    std::optional<std::string_view> text(Key k) const {
        const char* v = values_[index(k)];
        return v ? std::optional<std::string_view>(v) : std::nullopt;
    }
    std::optional<std::int64_t> number(Key k) const {
        const char* v = values_[index(k)];
        return v ? attribute_number(v) : std::nullopt;
    }

    // Every attribute, in document order.
    std::vector<AttributeRead> attributes() const;
    std::size_t attribute_count() const { return attribute_count_; }

private:
    friend class NetworkSource;
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }

    pugi::xml_node element_;
    std::array<const char*, N> values_{}; // the first attribute of each name; null when missing
    std::uint32_t attribute_count_ = 0;
};

using ValueSource = ElementSource<VariableAttribute, VariableAttributeCount>;

class MeterSource : public ElementSource<NodeAttribute, NodeAttributeCount> {
public:
    std::span<const ValueSource> variables() const { return {variables_, variable_count_}; }

private:
    friend class NetworkSource;
    const ValueSource* variables_ = nullptr;
    std::uint32_t first_variable_ = 0;
    std::uint32_t variable_count_ = 0;
};

class NetworkSource {
public:
    NetworkSource() = default;
    // Reads the nodes under `root`; a null root (no document) has none.
    explicit NetworkSource(pugi::xml_node root);

    NetworkSource(NetworkSource&&) = default;
    NetworkSource& operator=(NetworkSource&&) = default;
    NetworkSource(const NetworkSource&) = delete;
    NetworkSource& operator=(const NetworkSource&) = delete;

    std::span<const MeterSource> nodes() const { return nodes_; }

private:
    std::vector<ValueSource> variables_;
    std::vector<MeterSource> nodes_;
};

} // namespace gw
