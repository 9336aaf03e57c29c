/*
 * Reads the M-Bus network and the EDE parameters from XML, either from a file or from text, into
 * plain structs. from_document decides between the defaults, the parser's error and a read of the
 * root. read_nodes walks the node elements and their variable elements and gathers each element's
 * attributes in one pass through Attributes. read_parameters picks the device instance by BACnet
 * type. A number outside the signed 32-bit range falls back to its default, just like text that is
 * not a number.
 */
#include "bacnet/ede_network.hpp"

#include <array>
#include <limits>
#include <string_view>

#include "common/parse_int.hpp"
#include "project/xml_document.hpp"

namespace gw {

namespace {

// The records hold 32-bit numbers: a value that does not fit is as unreadable as one that is no number.
std::int64_t int32_or(std::string_view text, std::int64_t fallback) {
    // Example: "3000000000" parses but exceeds INT32_MAX, so fallback is returned.
    auto v = parse_int(text);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return *v;
}

// The attributes of one element, each looked up by name once (the first of a name counts). A network at
// full capacity has thousands of elements, so the attributes are walked once rather than once per name.
template <std::size_t N> struct Attributes {
    // values[i] belongs to names[i] and stays empty when the attribute is absent; each view points
    // into the node's document and is valid only while that document lives.
    std::array<std::optional<std::string_view>, N> values;

    Attributes(pugi::xml_node n, const std::array<std::string_view, N>& names) {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name = a.name();
            for (std::size_t i = 0; i < N; ++i)
                if (!values[i] && name == names[i]) {
                    values[i] = std::string_view(a.value());
                    break;
                }
        }
    }

    std::int64_t i32_or(std::size_t i, std::int64_t fallback) const {
        return values[i] ? int32_or(*values[i], fallback) : fallback;
    }
    std::string text_or_empty(std::size_t i) const {
        return values[i] ? std::string(*values[i]) : std::string();
    }
};

// Written signed or unsigned; both name the same 32 bits.
std::uint32_t wireless_address(std::optional<std::string_view> text) {
    // Accepts INT32_MIN through UINT32_MAX. The cast wraps negatives, so "-1" and "4294967295"
    // both give 0xFFFFFFFF; a missing or out-of-range value gives 0.
    auto v = text ? parse_int(*text) : std::nullopt;
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::uint32_t>::max())
        return 0;
    return static_cast<std::uint32_t>(*v);
}

// The enumerators index var_names, so the two must stay in the same order.
enum VarAttr { V_Enable, V_Desc, V_Type, V_Dim, V_VIFE, V_DataType, V_EngUnits };
constexpr std::array<std::string_view, 7> var_names = {
    "Enable", "Desc", "Type", "Dim", "VIFE", "BACnet_DataType", "BACnet_EngUnits"};

// The enumerators index node_names, so the two must stay in the same order.
enum NodeAttr {
    N_Enable,
    N_IdType,
    N_Primary,
    N_Secondary,
    N_State,
    N_NsType,
    N_Ident,
    N_ListType,
    N_Desc,
    N_MBusType,
    N_Wireless
};
constexpr std::array<std::string_view, 11> node_names = {
    "Enable_Node", "Node_ID_Type",  "ID_Primary",  "ID_Secondary", "Node_State", "NS_VarType",
    "Ident_Num",   "Var_List_Type", "Descrizione", "MBus_Type",    "wMBus_Add"};

std::vector<TMBus_Nod> read_nodes(pugi::xml_node root) {
    std::vector<TMBus_Nod> nodes;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        const Attributes a(n, node_names);
        // A missing or unreadable Enable_Node falls back to 1 and counts as enabled; only a
        // readable value other than 1 skips the node.
        if (a.i32_or(N_Enable, 1) != 1) continue;

        TMBus_Nod node;
        node.ID_Type = a.i32_or(N_IdType, 0);
        // ID_Type chooses whether the secondary or the primary address attribute gives ID.
        node.ID = a.i32_or(node.ID_Type != 0 ? N_Secondary : N_Primary, 0);
        node.Node_State = a.i32_or(N_State, 0);
        // The node state is analog only when Node_State is 1 and NS_VarType is 1.
        node.NS_Analog = node.Node_State == 1 && a.i32_or(N_NsType, 0) == 1;
        node.Ident_Num = a.i32_or(N_Ident, 0);
        node.Var_Type = a.i32_or(N_ListType, 0);
        node.Desc = a.text_or_empty(N_Desc);
        node.MBus_Type = a.i32_or(N_MBusType, 1);
        node.wMBus_Add = wireless_address(a.values[N_Wireless]);

        for (pugi::xml_node v = n.first_child(); v; v = v.next_sibling()) {
            if (v.type() != pugi::node_element) continue;
            const Attributes va(v, var_names);
            // A variable must have Enable written exactly as "1"; a missing attribute or text such
            // as "01" leaves it out, unlike the numeric test on nodes.
            if (va.values[V_Enable] != "1") continue;
            TMBus_Var& var = node.Vars.emplace_back();
            var.Type_Of_Data = va.i32_or(V_Type, 0);
            var.Dimension = va.i32_or(V_Dim, 0);
            var.VIFE = va.i32_or(V_VIFE, 0);
            var.BACnet_DataType = va.i32_or(V_DataType, 0);
            const std::int64_t unit = va.i32_or(V_EngUnits, 95);
            // A unit outside 0..65535 becomes 95; for example, 70000 and -5 both become 95.
            var.BACnet_EngUnit = unit >= 0 && unit <= 65535 ? unit : 95;
            var.Desc = va.text_or_empty(V_Desc);
        }
        // A node without any enabled variable is left out, its node-state and identification rows too.
        if (!node.Vars.empty()) nodes.push_back(std::move(node));
    }
    return nodes;
}

EdeParameters read_parameters(pugi::xml_node root) {
    EdeParameters p;
    // BACnet_Type 1 or 2 selects the serial device instance element.
    const std::int64_t type = xml::child_int_or(root, "BACnet_Type", 0);
    p.DevObjInstance =
        xml::child_text_or(root, type == 1 || type == 2 ? "BACnet_Ser_DEV_IDE" : "BACnet_DEV_IDE", "");
    // The text is kept as read; the number is 1 when the text is unreadable or out of 32-bit
    // range.
    p.device_number = int32_or(p.DevObjInstance, 1);
    // Only the exact text "1" selects 32.
    p.name_limit = xml::child_text(root, "BACnet_Desc_Chars_Limit") == "1" ? 32 : 16;
    return p;
}

template <typename T, typename Reader>
EdeRead<T> from_document(xml::Document doc, T fallback, Reader reader) {
    EdeRead<T> out;
    out.value = std::move(fallback);
    // A malformed document gives the error together with the fallback value; a document that did
    // not load for any other reason, or has no root, gives the fallback with no error.
    if (doc.status() == xml::LoadStatus::Malformed)
        out.error = doc.error();
    else if (doc.loaded() && doc.root())
        out.value = reader(doc.root());
    return out;
}

} // namespace

EdeRead<std::vector<TMBus_Nod>> read_ede_network(const std::filesystem::path& mbus_file) {
    return from_document(xml::Document::load(mbus_file), std::vector<TMBus_Nod>{}, read_nodes);
}

EdeRead<EdeParameters> read_ede_parameters(const std::filesystem::path& pargen_file) {
    return from_document(xml::Document::load(pargen_file), EdeParameters{}, read_parameters);
}

EdeRead<std::vector<TMBus_Nod>> parse_ede_network(std::string_view xml_text) {
    return from_document(xml::Document::parse(xml_text), std::vector<TMBus_Nod>{}, read_nodes);
}

EdeRead<EdeParameters> parse_ede_parameters(std::string_view xml_text) {
    return from_document(xml::Document::parse(xml_text), EdeParameters{}, read_parameters);
}

} // namespace gw
