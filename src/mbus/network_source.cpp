#include "mbus/network_source.hpp"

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

const std::array<std::string_view, NodeAttributeCount>& names_of(NodeAttribute) {
    return node_names;
}
const std::array<std::string_view, VariableAttributeCount>& names_of(VariableAttribute) {
    return variable_names;
}

// Whether a parsed name (ended by NUL) is this one. Stops at the first difference, so it never reads past
// the name's end; a call to strcmp costs more than these few characters.
bool same_name(const char* name, std::string_view expected) {
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (name[i] != expected[i]) return false;
    return name[expected.size()] == '\0';
}

// Finds the key of each attribute name. Documents written by this system list the attributes in one fixed
// order, so the name after the one found last is tried first and usually matches at once.
template <std::size_t N> class KeyFinder {
public:
    explicit KeyFinder(const std::array<std::string_view, N>& names) : names_(names) {}

    std::size_t find(const char* name) {
        if (next_ < N && same_name(name, names_[next_])) return next_++;
        for (std::size_t i = 0; i < N; ++i)
            if (same_name(name, names_[i])) {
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

std::optional<std::int64_t> attribute_number(const char* text) {
    // Most values are short plain decimals: read those here, anything else by the general rule.
    std::int64_t value = 0;
    std::size_t i = 0;
    for (; i < 18 && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    if (i > 0 && text[i] == '\0') return value;
    return parse_int(text);
}

std::string_view attribute_name(NodeAttribute a) {
    return node_names[static_cast<std::size_t>(a)];
}
std::string_view attribute_name(VariableAttribute a) {
    return variable_names[static_cast<std::size_t>(a)];
}

template <typename Key, std::size_t N> std::vector<AttributeRead> ElementSource<Key, N>::attributes() const {
    std::vector<AttributeRead> out;
    KeyFinder<N> finder(names_of(Key{}));
    std::array<bool, N> seen{};
    for (pugi::xml_attribute a = element_.first_attribute(); a; a = a.next_attribute()) {
        const std::size_t key = finder.find(a.name());
        // Readers find the first attribute of a name.
        const bool found = key < N && !seen[key];
        if (found) seen[key] = true;
        out.push_back({a.name(), a.value(), attribute_number(a.value()),
                       found ? static_cast<std::uint8_t>(key) : AttributeRead::NoKey});
    }
    return out;
}

template class ElementSource<NodeAttribute, NodeAttributeCount>;
template class ElementSource<VariableAttribute, VariableAttributeCount>;

namespace {

template <std::size_t N>
void read_element(pugi::xml_node n, const std::array<std::string_view, N>& names,
                  std::array<const char*, N>& values) {
    KeyFinder<N> finder(names);
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const std::size_t key = finder.find(a.name());
        if (key < N && !values[key]) values[key] = a.value();
    }
}

} // namespace

NetworkSource::NetworkSource(pugi::xml_node root) {
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue; // comments and text of a hand-edited file
        NodeSource& node = nodes_.emplace_back();
        node.element_ = n;
        read_element(n, node_names, node.values_);
        node.first_variable_ = static_cast<std::uint32_t>(variables_.size());
        for (pugi::xml_node v = n.first_child(); v; v = v.next_sibling()) {
            if (v.type() != pugi::node_element) continue;
            VariableSource& var = variables_.emplace_back();
            var.element_ = v;
            read_element(v, variable_names, var.values_);
        }
        node.variable_count_ = static_cast<std::uint32_t>(variables_.size() - node.first_variable_);
    }
    // The vector has its final size: point each node at its variables.
    for (NodeSource& n : nodes_)
        n.variables_ = variables_.data() + n.first_variable_;
}

} // namespace gw
