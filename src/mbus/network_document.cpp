#include "mbus/network_document.hpp"

#include <array>
#include <iterator>
#include <limits>

#include "common/parse_int.hpp"
#include "common/paths.hpp"
#include "mbus/network_lists.hpp"
#include "project/xml_document.hpp"

namespace gw {

namespace {

constexpr const char* root_name = "M-Bus_Network";

// Attribute names in the order the window writes them; the reader looks them up by the same names.
enum NodeAttr {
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
    ID, // read only: the single address of older documents
    NodeAttrCount
};
constexpr std::array<std::string_view, NodeAttrCount> node_attr_names = {
    "Enable_Node", "ID_Primary", "ID_Secondary", "Descrizione", "Send_SND_NKE", "Reset_App",
    "Node_State",  "Ident_Num",  "BCDtoINT_IN",  "Swap_IN",     "Node_ID_Type", "Var_List_Type",
    "Cut_After",   "NS_VarType", "IN_VarType",   "ID"};

enum VarAttr {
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
    VarAttrCount
};
constexpr std::array<std::string_view, VarAttrCount> var_attr_names = {
    "Enable",          "Desc",          "Type",     "Fun_Field", "Dim",    "Unit",     "StoNumber",
    "Tariff",          "VIFE",          "BCDtoINT", "VIF_ASCII", "Length", "Position", "BACnet_EngUnits",
    "BACnet_DataType", "Post_Operation"};

// The values of one element's attributes, found in one pass over them (a network holds thousands of
// elements); null where the attribute is missing. Of a repeated name the first counts.
template <std::size_t N> class Attributes {
public:
    Attributes(pugi::xml_node n, const std::array<std::string_view, N>& names) {
        std::size_t expected = 0; // documents list the attributes in the written order: try that first
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name = a.name();
            std::size_t i = expected;
            if (i >= N || names[i] != name) {
                for (i = 0; i < N && names[i] != name; ++i) {
                }
            }
            if (i == N) continue; // not ours
            if (!values_[i]) values_[i] = a.value();
            expected = i + 1;
        }
    }
    const char* operator[](std::size_t i) const { return values_[i]; }
    bool is(std::size_t i, std::string_view text) const { return values_[i] && text == values_[i]; }
    std::string text_or(std::size_t i, const char* fallback) const {
        return values_[i] ? values_[i] : fallback;
    }

    // A number that does not fit its field reads as "no number", like any other unreadable value.
    template <typename T> std::optional<T> number(std::size_t i) const {
        if (!values_[i]) return std::nullopt;
        auto v = parse_int(values_[i]);
        if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(*v);
    }
    template <typename T> T number_or(std::size_t i, T fallback) const {
        return number<T>(i).value_or(fallback);
    }

private:
    std::array<const char*, N> values_{};
};

// Where the reading stopped, put into words only when it does.
struct Place {
    pugi::xml_node node;
    std::size_t node_position = 0;
    const std::string* node_description = nullptr;
    pugi::xml_node var;
    std::size_t var_position = 0;

    std::string words() const {
        std::string s = std::string(node.name()) + " " + std::to_string(node_position);
        if (node_description) s += " (\"" + *node_description + "\")";
        if (var) s += ", " + std::string(var.name()) + " " + std::to_string(var_position);
        return s;
    }
};

// Why one element stops the reading of the document.
struct Unreadable {
    std::string what;
};

template <std::size_t N>
std::string required_text(const Attributes<N>& a, std::size_t i, std::string_view name, const Place& place) {
    if (!a[i]) throw Unreadable{place.words() + ": the attribute \"" + std::string(name) + "\" is missing"};
    return a[i];
}

std::int32_t required_int(const Attributes<VarAttrCount>& a, VarAttr i, const Place& place) {
    const std::string_view name = var_attr_names[i];
    required_text(a, i, name, place);
    auto v = a.number<std::int32_t>(i);
    if (!v)
        throw Unreadable{place.words() + ": the attribute \"" + std::string(name) + "\" is not a number (\"" +
                         a[i] + "\")"};
    return *v;
}

TVariabile read_variable(pugi::xml_node n, const Place& place) {
    const Attributes<VarAttrCount> a(n, var_attr_names);
    TVariabile v;
    v.Enable = a.is(Enable, "1");
    v.Description = required_text(a, Desc, var_attr_names[Desc], place);
    v.Type_Of_Data = required_int(a, Type, place);
    v.Function_Field = required_int(a, Fun_Field, place);
    v.Dimension = required_int(a, Dim, place);
    v.Unita = a.number_or<std::int32_t>(Unit, 0);
    v.Storage_Number = a.number_or<std::uint32_t>(StoNumber, 0);
    v.Tariff = a.number_or<std::int32_t>(Tariff, 0);
    v.VIFE = a.number_or<std::uint8_t>(VIFE, 0);
    v.Length = a.number_or<std::int32_t>(Length, 0);
    v.BCDtoINT = a.is(BCDtoINT, "1");
    v.VIF_ASCII = a.text_or(VIF_ASCII, "");
    v.Position = a.number_or<std::uint8_t>(Position, 1);
    v.BACnet_EngUnit =
        a.number<std::uint16_t>(BACnet_EngUnits).value_or(default_engineering_unit(v.Type_Of_Data, v.VIFE));
    v.BACnet_DataType = a.number_or<std::uint8_t>(BACnet_DataType, 0);
    v.Post_Operation = a.number_or<std::uint8_t>(Post_Operation, 0);
    return v;
}

TNodo read_node(pugi::xml_node n, std::size_t position) {
    const Attributes<NodeAttrCount> a(n, node_attr_names);
    Place place;
    place.node = n;
    place.node_position = position;
    TNodo node;
    node.Enable = !a.is(Enable_Node, "0");
    node.Description = required_text(a, Descrizione, node_attr_names[Descrizione], place);
    node.Node_ID_Type = a.number_or<std::uint8_t>(Node_ID_Type, 0);
    // Older documents carry one ID, meaning the address of the node's kind of addressing.
    if (auto id = a.number<std::int32_t>(ID)) {
        node.Node_ID_Primary = node.uses_secondary() ? 1 : *id;
        node.Node_ID_Secondary = node.uses_secondary() ? *id : 1;
    } else {
        node.Node_ID_Primary = a.number_or<std::int32_t>(ID_Primary, 1);
        node.Node_ID_Secondary = a.number_or<std::int32_t>(ID_Secondary, 1);
    }
    node.Send_SNK = a.number_or<std::uint8_t>(Send_SND_NKE, 0);
    node.Reset_App = a.number_or<std::uint8_t>(Reset_App, 0);
    node.Node_State = a.number_or<std::uint8_t>(Node_State, 0);
    node.Ident_Num = a.number_or<std::uint8_t>(Ident_Num, 0);
    node.BCDtoINT_IN = a.number_or<std::uint8_t>(BCDtoINT_IN, 0);
    node.Swap_Ident = a.number_or<std::int32_t>(Swap_IN, 0);
    node.Var_List_Type = a.number_or<std::uint8_t>(Var_List_Type, 0);
    node.Cut_After = a.number_or<std::uint8_t>(Cut_After, 0);
    node.NS_VarType = a.number_or<std::int32_t>(NS_VarType, 0);
    node.IN_VarType = 0;

    place.node_description = &node.Description;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue; // comments and text of a hand-edited file
        place.var = c;
        ++place.var_position;
        node.Var_List.push_back(read_variable(c, place));
    }
    return node;
}

NetworkRead read_document(const xml::Document& doc, std::string_view name) {
    NetworkRead r;
    if (doc.status() == xml::LoadStatus::Missing) return r;
    if (!doc.loaded()) {
        r.error = doc.error();
        return r;
    }
    try {
        std::size_t position = 0;
        for (pugi::xml_node c = doc.root().first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            r.nodes.push_back(read_node(c, ++position));
        }
    } catch (const Unreadable& e) {
        r.nodes.clear();
        r.error = "\"" + std::string(name) + "\": " + e.what;
    }
    return r;
}

void put(pugi::xml_node n, const char* name, const std::string& text) {
    n.append_attribute(name).set_value(text.c_str());
}
void put(pugi::xml_node n, const char* name, bool flag) {
    n.append_attribute(name).set_value(flag ? "1" : "0");
}
void put(pugi::xml_node n, const char* name, std::int32_t value) {
    n.append_attribute(name).set_value(value);
}
void put(pugi::xml_node n, const char* name, std::uint32_t value) {
    n.append_attribute(name).set_value(value);
}

void build(pugi::xml_document& doc, const std::vector<TNodo>& nodes) {
    pugi::xml_node root = xml::start_document(doc, root_name, true);
    for (const TNodo& node : nodes) {
        pugi::xml_node n = root.append_child("Nodo");
        put(n, "Enable_Node", node.Enable);
        put(n, "ID_Primary", node.Node_ID_Primary);
        put(n, "ID_Secondary", node.Node_ID_Secondary);
        put(n, "Descrizione", node.Description);
        put(n, "Send_SND_NKE", std::uint32_t{node.Send_SNK});
        put(n, "Reset_App", std::uint32_t{node.Reset_App});
        put(n, "Node_State", std::uint32_t{node.Node_State});
        put(n, "Ident_Num", std::uint32_t{node.Ident_Num});
        put(n, "BCDtoINT_IN", std::uint32_t{node.BCDtoINT_IN});
        put(n, "Swap_IN", node.Swap_Ident);
        put(n, "Node_ID_Type", std::uint32_t{node.Node_ID_Type});
        put(n, "Var_List_Type", std::uint32_t{node.Var_List_Type});
        put(n, "Cut_After", std::uint32_t{node.Cut_After});
        put(n, "NS_VarType", node.NS_VarType);
        put(n, "IN_VarType", std::int32_t{0});
        for (const TVariabile& var : node.Var_List) {
            pugi::xml_node v = n.append_child("Variabile");
            put(v, "Enable", var.Enable);
            put(v, "Desc", var.Description);
            put(v, "Type", var.Type_Of_Data);
            put(v, "Fun_Field", var.Function_Field);
            put(v, "Dim", var.Dimension);
            put(v, "Unit", var.Unita);
            put(v, "StoNumber", var.Storage_Number);
            put(v, "Tariff", var.Tariff);
            put(v, "VIFE", std::uint32_t{var.VIFE});
            put(v, "BCDtoINT", var.BCDtoINT);
            put(v, "VIF_ASCII", var.VIF_ASCII);
            put(v, "Length", var.Length);
            put(v, "Position", std::uint32_t{var.Position});
            put(v, "BACnet_EngUnits", std::uint32_t{var.BACnet_EngUnit});
            put(v, "BACnet_DataType", std::uint32_t{var.BACnet_DataType});
            put(v, "Post_Operation", std::uint32_t{var.Post_Operation});
        }
    }
}

} // namespace

NetworkRead read_network(const std::filesystem::path& file) {
    return read_document(xml::Document::load(file), path_utf8(file));
}

NetworkRead read_network_text(std::string_view text, std::string_view name) {
    const xml::Document doc = xml::Document::parse(text);
    if (!doc.loaded()) return {{}, "\"" + std::string(name) + "\": " + doc.error()};
    return read_document(doc, name);
}

std::string network_xml(const std::vector<TNodo>& nodes) {
    pugi::xml_document doc;
    build(doc, nodes);
    return xml::serialize(doc);
}

std::optional<std::string> write_network(const std::filesystem::path& file, const std::vector<TNodo>& nodes) {
    pugi::xml_document doc;
    build(doc, nodes);
    return xml::save(doc, file);
}

} // namespace gw
