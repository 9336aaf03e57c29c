/*
 * Reads and writes the M-Bus network document, in which each element child of the root is a node
 * and each element child of a node is a variable. read_document walks the nodes in order,
 * read_node gathers a node's attributes in one pass with Attributes, and read_variable does the
 * same for each variable child. A required attribute that is missing or not a number throws
 * Unreadable, which read_document catches and turns into the result's error. build writes the same
 * attributes back as text with Writer, and write_network saves that text through
 * write_file_atomic.
 */
#include "mbus/network_document.hpp"

#include <array>
#include <charconv>
#include <iterator>
#include <limits>

#include "common/atomic_file.hpp"
#include "common/parse_int.hpp"
#include "common/paths.hpp"
#include "mbus/network_lists.hpp"
#include "project/xml_document.hpp"

namespace gw {

namespace {

// This is written as the root's name, but the reader never checks it: every element child of
// whatever root is read as a node.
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
    // NodeAttrCount sizes node_attr_names and the Attributes array, so a new attribute goes before
    // it, with its name at the same position in node_attr_names.
    NodeAttrCount
};
// This is indexed by NodeAttr, so the i-th name must be the spelling of the i-th enumerator. build
// spells the names itself, so a renamed attribute must change there too.
constexpr std::array<std::string_view, NodeAttrCount> node_attr_names = {
    "Enable_Node", "ID_Primary", "ID_Secondary", "Descrizione", "Send_SND_NKE", "Reset_App",
    "Node_State",  "Ident_Num",  "BCDtoINT_IN",  "Swap_IN",     "Node_ID_Type", "Var_List_Type",
    "Cut_After",   "NS_VarType", "IN_VarType",   "ID"};

// VarAttr indexes var_attr_names the same way, and its order is the order in which build writes a
// variable's attributes, which keeps the reader's in-order guess hitting.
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
            // Example: with names A, B, C and an element carrying only B then C, "B" misses at
            // index 0 and the scan finds it at 1; "C" then matches at expected index 2 without a
            // scan.
            if (i >= N || names[i] != name) {
                for (i = 0; i < N && names[i] != name; ++i) {
                }
            }
            if (i == N) continue; // not ours
            // A repeated name keeps its first value, but expected still moves past it.
            if (!values_[i]) values_[i] = a.value();
            expected = i + 1;
        }
    }
    // Null when the attribute is missing. The pointers lead into the pugixml document, so they
    // last only as long as it does.
    const char* operator[](std::size_t i) const { return values_[i]; }
    // A missing attribute never equals any text.
    bool is(std::size_t i, std::string_view text) const { return values_[i] && text == values_[i]; }
    std::string text_or(std::size_t i, const char* fallback) const {
        return values_[i] ? values_[i] : fallback;
    }

    // A number that does not fit its field reads as "no number", like any other unreadable value.
    template <typename T> std::optional<T> number(std::size_t i) const {
        if (!values_[i]) return std::nullopt;
        auto v = parse_int(values_[i]);
        // Example: VIFE="300" read as std::uint8_t is above 255 and gives nullopt, so number_or
        // returns its fallback.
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
    // This stays null until the node's Descrizione has been read, so an error about that attribute
    // names the node only by its element name and position.
    const std::string* node_description = nullptr;
    // This is null while the node's own attributes are read, which leaves the variable part out of
    // words().
    pugi::xml_node var;
    std::size_t var_position = 0;

    // Example: "Nodo 3 ("Pump"), Variabile 2", where the element names are taken from the document
    // as they stand.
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
    // The attribute must exist, but an empty value passes.
    if (!a[i]) throw Unreadable{place.words() + ": the attribute \"" + std::string(name) + "\" is missing"};
    return a[i];
}

std::int32_t required_int(const Attributes<VarAttrCount>& a, VarAttr i, const Place& place) {
    const std::string_view name = var_attr_names[i];
    // This is called only for its throw, so that a missing attribute is reported as missing rather
    // than as "not a number".
    required_text(a, i, name, place);
    auto v = a.number<std::int32_t>(i);
    if (!v)
        throw Unreadable{place.words() + ": the attribute \"" + std::string(name) + "\" is not a number (\"" +
                         a[i] + "\")"};
    return *v;
}

// Desc, Type, Fun_Field and Dim are required. Every other attribute falls back to its default when
// it is missing or does not fit its field.
TVariabile read_variable(pugi::xml_node n, const Place& place) {
    const Attributes<VarAttrCount> a(n, var_attr_names);
    TVariabile v;
    // Only exactly "1" enables a variable, whereas a node is enabled unless it says exactly "0". A
    // missing Enable therefore disables a variable, but a missing Enable_Node leaves the node
    // enabled.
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
    // This must follow the reads of Type_Of_Data and VIFE, from which default_engineering_unit
    // derives the fallback unit.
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
    // This is read before the ID branch, because that branch chooses by uses_secondary().
    node.Node_ID_Type = a.number_or<std::uint8_t>(Node_ID_Type, 0);
    // Older documents carry one ID, meaning the address of the node's kind of addressing.
    if (auto id = a.number<std::int32_t>(ID)) {
        // Example: ID="7" with Node_ID_Type="1" gives primary 1 and secondary 7; with any other
        // type it gives primary 7 and secondary 1. ID_Primary and ID_Secondary are then ignored.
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
    // The document's IN_VarType is never read.
    node.IN_VarType = 0;

    // This points into the local node, which stays alive through the loop below, where errors can
    // be thrown.
    place.node_description = &node.Description;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue; // comments and text of a hand-edited file
        place.var = c;
        // Counted from 1 over element children only, so a comment between variables does not shift
        // the numbers.
        ++place.var_position;
        node.Var_List.push_back(read_variable(c, place));
    }
    return node;
}

NetworkRead read_document(const xml::Document& doc, std::string_view name) {
    NetworkRead r;
    // A missing file gives no nodes and no error.
    if (doc.status() == xml::LoadStatus::Missing) return r;
    if (!doc.loaded()) {
        // This is the document's own error, without the name that read_network_text puts in front.
        r.error = doc.error();
        return r;
    }
    try {
        std::size_t position = 0;
        for (pugi::xml_node c = doc.root().first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            // Positions count from 1, over element children only.
            r.nodes.push_back(read_node(c, ++position));
        }
    } catch (const Unreadable& e) {
        // One unreadable element discards every node read so far, so the result holds either the
        // whole network or none of it.
        r.nodes.clear();
        r.error = "\"" + std::string(name) + "\": " + e.what;
    }
    return r;
}

// The document is written as text rather than through a DOM: a site of thousands of variables is saved
// several times faster, and the bytes are exactly pugixml's serialisation of the same document (the
// tests and the fuzz target parse and re-serialise the output to hold it to that).
class Writer {
public:
    std::string out;

    void open(std::string_view name) {
        out += '<';
        out += name;
    }
    void text(std::string_view name, std::string_view value) {
        begin(name);
        for (char c : value) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '"')
                out += "&quot;";
            else if (u < 32) { // control characters survive only as references
                // Example: a tab (9) becomes "&#09;" and 31 becomes "&#31;". The '>' sign,
                // apostrophes and bytes from 128 upward are copied unchanged.
                out += "&#";
                out += static_cast<char>('0' + u / 10);
                out += static_cast<char>('0' + u % 10);
                out += ';';
            } else
                out += c;
        }
        out += '"';
    }
    void flag(std::string_view name, bool value) { text(name, value ? "1" : "0"); }
    template <typename T> void number(std::string_view name, T value) {
        begin(name);
        // 24 characters hold any 64-bit integer together with its sign.
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, value);
        out.append(buf, r.ptr);
        out += '"';
    }

private:
    void begin(std::string_view name) {
        out += ' ';
        out += name;
        out += "=\"";
    }
};

std::string build(const std::vector<TNodo>& nodes) {
    Writer w;
    std::size_t vars = 0;
    for (const TNodo& n : nodes)
        vars += n.Var_List.size();
    // This is only a capacity guess; a longer text simply grows.
    w.out.reserve(64 + nodes.size() * 360 + vars * 300);

    w.open(root_name);
    // An empty network is the self-closing root alone, which is why the closing tag below is also
    // skipped.
    if (nodes.empty())
        w.out += "/>";
    else
        w.out += '>';
    for (const TNodo& node : nodes) {
        w.open("Nodo");
        w.flag("Enable_Node", node.Enable);
        // ID is never written, so a document read with the older single ID is saved with both
        // addresses.
        w.number("ID_Primary", node.Node_ID_Primary);
        w.number("ID_Secondary", node.Node_ID_Secondary);
        w.text("Descrizione", node.Description);
        w.number("Send_SND_NKE", unsigned{node.Send_SNK});
        w.number("Reset_App", unsigned{node.Reset_App});
        w.number("Node_State", unsigned{node.Node_State});
        w.number("Ident_Num", unsigned{node.Ident_Num});
        w.number("BCDtoINT_IN", unsigned{node.BCDtoINT_IN});
        w.number("Swap_IN", node.Swap_Ident);
        w.number("Node_ID_Type", unsigned{node.Node_ID_Type});
        w.number("Var_List_Type", unsigned{node.Var_List_Type});
        w.number("Cut_After", unsigned{node.Cut_After});
        w.number("NS_VarType", node.NS_VarType);
        // IN_VarType is written as 0 whatever the node holds.
        w.number("IN_VarType", 0);
        // A node without variables closes itself and gets no "</Nodo>".
        if (node.Var_List.empty()) {
            w.out += "/>";
            continue;
        }
        w.out += '>';
        for (const TVariabile& var : node.Var_List) {
            w.open("Variabile");
            w.flag("Enable", var.Enable);
            w.text("Desc", var.Description);
            w.number("Type", var.Type_Of_Data);
            w.number("Fun_Field", var.Function_Field);
            w.number("Dim", var.Dimension);
            w.number("Unit", var.Unita);
            w.number("StoNumber", var.Storage_Number);
            w.number("Tariff", var.Tariff);
            w.number("VIFE", unsigned{var.VIFE});
            w.flag("BCDtoINT", var.BCDtoINT);
            w.text("VIF_ASCII", var.VIF_ASCII);
            w.number("Length", var.Length);
            w.number("Position", unsigned{var.Position});
            w.number("BACnet_EngUnits", unsigned{var.BACnet_EngUnit});
            w.number("BACnet_DataType", unsigned{var.BACnet_DataType});
            w.number("Post_Operation", unsigned{var.Post_Operation});
            w.out += "/>";
        }
        w.out += "</Nodo>";
    }
    if (!nodes.empty()) {
        w.out += "</";
        w.out += root_name;
        w.out += '>';
    }
    // The version comment comes after the root element, outside it.
    w.out += "<!--";
    w.out += xml::version_comment;
    w.out += "-->";
    return std::move(w.out);
}

} // namespace

NetworkRead read_network(const std::filesystem::path& file) {
    return read_document(xml::Document::load(file), path_utf8(file));
}

NetworkRead read_network_text(std::string_view text, std::string_view name) {
    const xml::Document doc = xml::Document::parse(text);
    // A parse failure is reported here with the name in front, before read_document sees the
    // document.
    if (!doc.loaded()) return {{}, "\"" + std::string(name) + "\": " + doc.error()};
    return read_document(doc, name);
}

std::string network_xml(const std::vector<TNodo>& nodes) {
    // These are the same bytes that write_network passes to write_file_atomic.
    return build(nodes);
}

std::optional<std::string> write_network(const std::filesystem::path& file, const std::vector<TNodo>& nodes) {
    // The result is whatever write_file_atomic returns.
    return write_file_atomic(file, build(nodes));
}

} // namespace gw
