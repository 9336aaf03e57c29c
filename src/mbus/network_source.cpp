#include "mbus/network_source.hpp"

#include <cstring>

#include "common/parse_int.hpp"

namespace gw {

namespace {

constexpr std::array<std::string_view, NodeAttributeCount> node_names = {
    "Enable_Node",  "ID_Primary",   "ID_Secondary",  "Descrizione",  "Send_SND_NKE", "Reset_App",
    "Node_State",   "Ident_Num",    "BCDtoINT_IN",   "Swap_IN",      "Node_ID_Type", "Var_List_Type",
    "Cut_After",    "NS_VarType",   "IN_VarType",    "ID",           "MBus_Type",    "wMBus_ManID",
    "wMBus_Add",    "wMBus_Ver",    "wMBus_DevType", "wMBus_En_Key", "wMBus_Key_1",  "wMBus_Key_2",
    "wMBus_Key_3",  "wMBus_Key_4",  "wMBus_Key_5",   "wMBus_Key_6",  "wMBus_Key_7",  "wMBus_Key_8",
    "wMBus_Key_9",  "wMBus_Key_10", "wMBus_Key_11",  "wMBus_Key_12", "wMBus_Key_13", "wMBus_Key_14",
    "wMBus_Key_15", "wMBus_Key_16"};

constexpr std::array<std::string_view, VariableAttributeCount> variable_names = {
    "Enable",          "Desc",          "Type",     "Fun_Field", "Dim",    "Unit",     "StoNumber",
    "Tariff",          "VIFE",          "BCDtoINT", "VIF_ASCII", "Length", "Position", "BACnet_EngUnits",
    "BACnet_DataType", "Post_Operation"};

// Finds the key of each attribute name. Documents written by this system list the attributes in one fixed
// order, so the name after the one found last is tried first and usually matches at once.
template <std::size_t N> class KeyFinder {
public:
    explicit KeyFinder(const std::array<std::string_view, N>& names) : names_(names) {}

    std::size_t find(std::string_view name) {
        if (next_ < N && names_[next_] == name) return next_++;
        for (std::size_t i = 0; i < N; ++i)
            if (names_[i] == name) {
                next_ = i + 1;
                return i;
            }
        return N;
    }

private:
    const std::array<std::string_view, N>& names_;
    std::size_t next_ = 0;
};

} // namespace

std::string_view attribute_name(NodeAttribute a) {
    return node_names[static_cast<std::size_t>(a)];
}
std::string_view attribute_name(VariableAttribute a) {
    return variable_names[static_cast<std::size_t>(a)];
}

template <typename Element, std::size_t N>
void NetworkSource::read_attributes(Element& e, pugi::xml_node n, std::vector<AttributeRead>& out,
                                    const std::array<std::string_view, N>& names) {
    e.at_.fill(Element::None);
    KeyFinder<N> finder(names);
    const std::size_t first = out.size();
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        const std::string_view text = a.value();
        const std::size_t key = finder.find(name);
        const bool first_of_name = key < N && e.at_[key] == Element::None;
        if (first_of_name) e.at_[key] = static_cast<std::uint32_t>(out.size() - first);
        out.push_back({name, text, parse_int(text),
                       first_of_name ? static_cast<std::uint8_t>(key) : AttributeRead::NoKey});
    }
    e.element_ = n;
    e.first_ = static_cast<std::uint32_t>(first);
    e.count_ = static_cast<std::uint32_t>(out.size() - first);
}

NetworkSource::NetworkSource(pugi::xml_node root) {
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue; // comments and text of a hand-edited file
        NodeSource& node = nodes_.emplace_back();
        read_attributes(node, n, attributes_, node_names);
        node.first_variable_ = static_cast<std::uint32_t>(variables_.size());
        for (pugi::xml_node v = n.first_child(); v; v = v.next_sibling()) {
            if (v.type() != pugi::node_element) continue;
            read_attributes(variables_.emplace_back(), v, attributes_, variable_names);
        }
        node.variable_count_ = static_cast<std::uint32_t>(variables_.size() - node.first_variable_);
    }
    // The vectors have their final size: point each element at its part of them.
    for (VariableSource& v : variables_)
        v.attributes_ = attributes_.data() + v.first_;
    for (NodeSource& n : nodes_) {
        n.attributes_ = attributes_.data() + n.first_;
        n.variables_ = variables_.data() + n.first_variable_;
    }
}

} // namespace gw
