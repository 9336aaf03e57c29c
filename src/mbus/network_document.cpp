#include "mbus/network_document.hpp"

#include <limits>

#include "common/parse_int.hpp"
#include "common/paths.hpp"
#include "mbus/network_lists.hpp"
#include "project/xml_document.hpp"

namespace gw {

namespace {

constexpr const char* root_name = "M-Bus_Network";

// A number that does not fit its field reads as "no number", like any other unreadable value.
template <typename T> std::optional<T> fitting(std::optional<std::int64_t> v) {
    if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(*v);
}

template <typename T> T number_or(pugi::xml_node n, std::string_view name, T fallback) {
    return fitting<T>(xml::attr_int(n, name)).value_or(fallback);
}

// Why one element stops the reading of the document.
struct Unreadable {
    std::string what;
};

std::string element_place(pugi::xml_node n, std::size_t position, const std::string* description) {
    std::string s = std::string(n.name()) + " " + std::to_string(position);
    if (description) s += " (\"" + *description + "\")";
    return s;
}

std::string required_text(pugi::xml_node n, const char* name, const std::string& place) {
    auto t = xml::attr_text(n, name);
    if (!t) throw Unreadable{place + ": the attribute \"" + name + "\" is missing"};
    return std::move(*t);
}

std::int32_t required_int(pugi::xml_node n, const char* name, const std::string& place) {
    const std::string t = required_text(n, name, place);
    auto v = fitting<std::int32_t>(parse_int(t));
    if (!v) throw Unreadable{place + ": the attribute \"" + name + "\" is not a number (\"" + t + "\")"};
    return *v;
}

TVariabile read_variable(pugi::xml_node n, const std::string& place) {
    TVariabile v;
    v.Enable = xml::attr_text(n, "Enable") == "1";
    v.Description = required_text(n, "Desc", place);
    v.Type_Of_Data = required_int(n, "Type", place);
    v.Function_Field = required_int(n, "Fun_Field", place);
    v.Dimension = required_int(n, "Dim", place);
    v.Unita = number_or<std::int32_t>(n, "Unit", 0);
    v.Storage_Number = number_or<std::uint32_t>(n, "StoNumber", 0);
    v.Tariff = number_or<std::int32_t>(n, "Tariff", 0);
    v.VIFE = number_or<std::uint8_t>(n, "VIFE", 0);
    v.Length = number_or<std::int32_t>(n, "Length", 0);
    v.BCDtoINT = xml::attr_text(n, "BCDtoINT") == "1";
    v.VIF_ASCII = xml::attr_text_or(n, "VIF_ASCII", "");
    v.Position = number_or<std::uint8_t>(n, "Position", 1);
    v.BACnet_EngUnit = fitting<std::uint16_t>(xml::attr_int(n, "BACnet_EngUnits"))
                           .value_or(default_engineering_unit(v.Type_Of_Data, v.VIFE));
    v.BACnet_DataType = number_or<std::uint8_t>(n, "BACnet_DataType", 0);
    v.Post_Operation = number_or<std::uint8_t>(n, "Post_Operation", 0);
    return v;
}

TNodo read_node(pugi::xml_node n, std::size_t position) {
    TNodo node;
    node.Enable = xml::attr_text(n, "Enable_Node") != "0";
    node.Description = required_text(n, "Descrizione", element_place(n, position, nullptr));
    node.Node_ID_Type = number_or<std::uint8_t>(n, "Node_ID_Type", 0);
    // Older documents carry one ID, meaning the address of the node's kind of addressing.
    if (auto id = fitting<std::int32_t>(xml::attr_int(n, "ID"))) {
        node.Node_ID_Primary = node.uses_secondary() ? 1 : *id;
        node.Node_ID_Secondary = node.uses_secondary() ? *id : 1;
    } else {
        node.Node_ID_Primary = number_or<std::int32_t>(n, "ID_Primary", 1);
        node.Node_ID_Secondary = number_or<std::int32_t>(n, "ID_Secondary", 1);
    }
    node.Send_SNK = number_or<std::uint8_t>(n, "Send_SND_NKE", 0);
    node.Reset_App = number_or<std::uint8_t>(n, "Reset_App", 0);
    node.Node_State = number_or<std::uint8_t>(n, "Node_State", 0);
    node.Ident_Num = number_or<std::uint8_t>(n, "Ident_Num", 0);
    node.BCDtoINT_IN = number_or<std::uint8_t>(n, "BCDtoINT_IN", 0);
    node.Swap_Ident = number_or<std::int32_t>(n, "Swap_IN", 0);
    node.Var_List_Type = number_or<std::uint8_t>(n, "Var_List_Type", 0);
    node.Cut_After = number_or<std::uint8_t>(n, "Cut_After", 0);
    node.NS_VarType = number_or<std::int32_t>(n, "NS_VarType", 0);
    node.IN_VarType = 0;

    const std::string node_place = element_place(n, position, &node.Description);
    std::size_t var_position = 0;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue; // comments and text of a hand-edited file
        ++var_position;
        node.Var_List.push_back(
            read_variable(c, node_place + ", " + element_place(c, var_position, nullptr)));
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
