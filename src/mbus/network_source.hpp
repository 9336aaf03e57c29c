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
// variable, whatever their names, and every attribute of each is kept in document order with its text and
// its number. The views point into the parsed document, which must outlive the source.

// One attribute as read.
struct AttributeRead {
    static constexpr std::uint8_t NoKey = 0xFF;

    std::string_view name;
    std::string_view text;
    std::optional<std::int64_t> number; // the text by parse_int's rule; nothing when it is no number
    // On the first attribute of a name that readers look up: its NodeAttribute or VariableAttribute.
    std::uint8_t key = NoKey;
};

// The attributes some reader looks up by name. Of a repeated name the first counts.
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

std::string_view attribute_name(NodeAttribute a);
std::string_view attribute_name(VariableAttribute a);

inline NodeAttribute wireless_key(std::size_t k) { // k = 0..15
    return static_cast<NodeAttribute>(static_cast<std::size_t>(NodeAttribute::wMBus_Key_1) + k);
}

class NetworkSource;

// A node or a variable: its element and its attributes.
template <typename Key, std::size_t N> class ElementSource {
public:
    pugi::xml_node element() const { return element_; }
    // Every attribute, in document order.
    std::span<const AttributeRead> attributes() const { return {attributes_, count_}; }

    // The first attribute of that name; null when the element has none.
    const AttributeRead* operator[](Key k) const {
        const std::uint32_t i = at_[static_cast<std::size_t>(k)];
        return i == None ? nullptr : attributes_ + i;
    }
    // Where that attribute stands in attributes().
    std::optional<std::size_t> position(Key k) const {
        const std::uint32_t i = at_[static_cast<std::size_t>(k)];
        return i == None ? std::nullopt : std::optional<std::size_t>(i);
    }
    std::optional<std::string_view> text(Key k) const {
        const AttributeRead* a = (*this)[k];
        return a ? std::optional<std::string_view>(a->text) : std::nullopt;
    }
    std::optional<std::int64_t> number(Key k) const {
        const AttributeRead* a = (*this)[k];
        return a ? a->number : std::nullopt;
    }

private:
    friend class NetworkSource;
    static constexpr std::uint32_t None = 0xFFFFFFFF;

    pugi::xml_node element_;
    const AttributeRead* attributes_ = nullptr;
    std::uint32_t first_ = 0; // into the source's attributes, while reading
    std::uint32_t count_ = 0;
    std::array<std::uint32_t, N> at_;
};

using VariableSource = ElementSource<VariableAttribute, VariableAttributeCount>;

class NodeSource : public ElementSource<NodeAttribute, NodeAttributeCount> {
public:
    std::span<const VariableSource> variables() const { return {variables_, variable_count_}; }

private:
    friend class NetworkSource;
    const VariableSource* variables_ = nullptr;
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

    std::span<const NodeSource> nodes() const { return nodes_; }

private:
    template <typename Element, std::size_t N>
    static void read_attributes(Element& e, pugi::xml_node n, std::vector<AttributeRead>& out,
                                const std::array<std::string_view, N>& names);

    std::vector<AttributeRead> attributes_;
    std::vector<VariableSource> variables_;
    std::vector<NodeSource> nodes_;
};

} // namespace gw
