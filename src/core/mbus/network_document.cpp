#include "core/mbus/network_document.hpp"

#include <charconv>
#include <limits>
#include <optional>

#include "core/common/atomic_file.hpp"
#include "core/common/paths.hpp"
#include "core/common/xml_document.hpp"
#include "core/common/xml_text.hpp"
#include "core/mbus/included_network.hpp"
#include "core/mbus/network_lists.hpp"
#include "core/mbus/network_source.hpp"

namespace gw {

namespace {

using N = NodeAttribute;
using V = VariableAttribute;

// The window writes the first fifteen node attributes and all sixteen variable attributes, in the order of
// their keys; it reads the legacy ID too, and writes its meaning into the two addresses.
constexpr std::size_t NodeAttributesWritten = static_cast<std::size_t>(N::IN_VarType) + 1;
constexpr std::size_t VariableAttributesWritten = VariableAttributeCount;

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

// Whether a number's text is exactly how the window writes it: decimal, with no blank, plus sign, prefix
// or leading zero. `number` is the text read as a number.
bool written_as(const char* text, std::optional<std::int64_t> number, std::int64_t value) {
    if (number != value) return false;
    const char* digits = text[0] == '-' ? text + 1 : text;
    return (*digits >= '1' && *digits <= '9') || (*digits == '0' && digits[1] == '\0' && digits == text);
}

// Reads the fields of one record by the rules every reader shares, with the window's defaults, and keeps
// each attribute the window writes whose text is not how the window would write the value read.
template <typename Source, typename Key> class FieldReader {
public:
    FieldReader(const Source& source, KeptFromDocument& kept, const Place& place)
        : source_(source), kept_(kept), place_(place) {}

    // The attribute's number in a field of type T (its low bits); `fallback` when missing or no number.
    template <typename T> T number(Key k, T fallback) {
        const char* raw = source_.raw(k);
        const auto read = raw ? attribute_number(raw) : std::nullopt;
        const T value = field_value<T>(read).value_or(fallback);
        if (raw && !written_as(raw, read, value)) keep(k, raw, value);
        return value;
    }
    // A number that means something only where it fits the field: otherwise `fallback`.
    template <typename T> T number_in_range(Key k, T fallback) {
        const char* raw = source_.raw(k);
        const auto read = raw ? attribute_number(raw) : std::nullopt;
        T value = fallback;
        if (read && *read >= std::numeric_limits<T>::min() && *read <= std::numeric_limits<T>::max())
            value = static_cast<T>(*read);
        if (raw && !written_as(raw, read, value)) keep(k, raw, value);
        return value;
    }
    // A number taken elsewhere (the addresses): only how the attribute stood is noted.
    void note(Key k, std::int64_t value) {
        const char* raw = source_.raw(k);
        if (raw && !written_as(raw, attribute_number(raw), value)) keep(k, raw, value);
    }
    // Written "1" or "0".
    bool flag(Key k, bool value) {
        const char* raw = source_.raw(k);
        if (raw && (raw[0] != (value ? '1' : '0') || raw[1] != '\0')) keep(k, raw, value);
        return value;
    }
    std::string text(Key k) {
        const char* raw = source_.raw(k);
        return raw ? std::string(raw) : std::string();
    }

    std::string required_text(Key k) {
        const char* raw = source_.raw(k);
        if (!raw) throw Unreadable{place_.words() + ": the attribute \"" + name(k) + "\" is missing"};
        return std::string(raw);
    }
    // A code every writer writes (type of data, function, dimension): required and a number.
    std::int32_t required_code(Key k) {
        const char* raw = source_.raw(k);
        if (!raw) throw Unreadable{place_.words() + ": the attribute \"" + name(k) + "\" is missing"};
        const auto read = attribute_number(raw);
        if (!read)
            throw Unreadable{place_.words() + ": the attribute \"" + name(k) + "\" is not a number (\"" +
                             raw + "\")"};
        const std::uint8_t value = field_value<std::uint8_t>(read).value_or(0);
        if (!written_as(raw, read, value)) keep(k, raw, value);
        return value;
    }

private:
    void keep(Key k, const char* raw, std::int64_t value) {
        KeptFromDocument::OwnText& o = kept_.own_texts.emplace_back();
        o.attribute = static_cast<std::uint8_t>(k);
        o.value = value;
        o.text = raw;
    }
    static std::string name(Key k) { return std::string(attribute_name(k)); }

    const Source& source_;
    KeptFromDocument& kept_;
    const Place& place_;
};

// The attributes the window does not edit, in document order. `written` tells the keys the window writes;
// of those only the first attribute of the name is the window's.
template <typename Key, std::size_t Count>
void keep_other_attributes(const ElementSource<Key, Count>& source, std::size_t written, bool drop_legacy_id,
                           KeptFromDocument& kept) {
    std::size_t own = 0;
    for (std::size_t k = 0; k < written; ++k)
        if (source.has(static_cast<Key>(k))) ++own;
    if (source.attribute_count() == own) return; // nothing but the window's own
    for (const AttributeRead& a : source.attributes()) {
        if (a.key < written) continue;
        if (drop_legacy_id && a.name == attribute_name(NodeAttribute::ID))
            continue; // now in the two addresses
        kept.attributes.emplace_back(a.name, a.text);
    }
}

// A variable's content as pugixml writes it.
std::string content_of(pugi::xml_node element) {
    std::string out;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
        out += xml::node_text(c);
    return out;
}

MeterValue read_variable(const ValueSource& s, const Place& place) {
    MeterValue v;
    FieldReader<ValueSource, V> f(s, v.kept, place);
    v.Enable = f.flag(V::Enable, variable_enabled(s));
    v.Description = f.required_text(V::Desc);
    v.Type_Of_Data = f.required_code(V::Type);
    v.Function_Field = f.required_code(V::Fun_Field);
    v.Dimension = f.required_code(V::Dim);
    v.unit = f.number<std::uint8_t>(V::Unit, 0);
    v.Storage_Number = f.number<std::uint32_t>(V::StoNumber, 0);
    v.Tariff = f.number<std::int32_t>(V::Tariff, 0);
    v.VIFE = f.number<std::uint8_t>(V::VIFE, 0);
    v.BCDtoINT = f.number<std::uint8_t>(V::BCDtoINT, 0);
    v.VIF_ASCII = f.text(V::VIF_ASCII);
    v.Length = f.number<std::uint8_t>(V::Length, 0);
    v.Position = f.number<std::uint8_t>(V::Position, 1);
    v.BACnet_EngUnit =
        f.number<std::uint16_t>(V::BACnet_EngUnits, default_engineering_unit(v.Type_Of_Data, v.VIFE));
    v.BACnet_DataType = f.number<std::uint16_t>(V::BACnet_DataType, list_code::DataTypeAnalogInput);
    v.Post_Operation = f.number<std::uint8_t>(V::Post_Operation, list_code::PostOperationNone);
    keep_other_attributes(s, VariableAttributesWritten, false, v.kept);
    if (s.element().first_child()) v.kept.content = content_of(s.element());
    return v;
}

Meter read_node(const MeterSource& s, std::size_t position) {
    Place place;
    place.node = s.element();
    place.node_position = position;
    Meter node;
    FieldReader<MeterSource, N> f(s, node.kept, place);
    node.Enable = f.flag(N::Enable_Node, node_enabled(s));
    node.Description = f.required_text(N::Descrizione);
    node.Node_ID_Type = f.number<std::uint8_t>(N::Node_ID_Type, 0);
    const NodeAddressing a = node_addressing(s);
    node.Node_ID_Primary = static_cast<std::int32_t>(a.primary.value_or(1));
    node.Node_ID_Secondary = static_cast<std::int32_t>(a.secondary.value_or(1));
    // An older document's single ID is written as the two addresses; otherwise they keep their texts.
    if (!a.from_id) {
        f.note(N::ID_Primary, node.Node_ID_Primary);
        f.note(N::ID_Secondary, node.Node_ID_Secondary);
    }
    node.Send_SNK = f.number<std::uint8_t>(N::Send_SND_NKE, 0);
    node.Reset_App = f.number<std::uint8_t>(N::Reset_App, 0);
    node.Node_State = f.number<std::uint8_t>(N::Node_State, 0);
    node.Ident_Num = f.number<std::uint8_t>(N::Ident_Num, 0);
    node.BCDtoINT_IN = f.number<std::uint8_t>(N::BCDtoINT_IN, 0);
    node.Swap_Ident = f.number<std::uint8_t>(N::Swap_IN, 0);
    node.Var_List_Type = f.number<std::uint8_t>(N::Var_List_Type, list_code::VarListByType);
    // Without a number the device reads up to 250 frames; the window shows and writes that.
    node.Cut_After = f.number<std::uint8_t>(N::Cut_After, list_code::CutAfterLastFrame);
    // Only a value of 1 makes the node-state value an analog input; any other number, however large, does
    // not.
    node.NS_VarType = f.number_in_range<std::int32_t>(N::NS_VarType, 0);
    node.IN_VarType = 0;
    f.note(N::IN_VarType, 0);
    keep_other_attributes(s, NodeAttributesWritten, a.from_id, node.kept);

    place.node_description = &node.Description;
    for (const ValueSource& v : s.variables()) {
        place.var = v.element();
        ++place.var_position;
        node.values.push_back(read_variable(v, place));
    }
    return node;
}

Loaded<NetworkDocument> read_document(const xml::Document& doc, const NetworkSource* read,
                                      std::string_view name) {
    NetworkDocument r;
    try {
        r.frame = xml::record_frame(doc.dom());
        const NetworkSource own = read ? NetworkSource() : NetworkSource(doc.root());
        const NetworkSource& source = read ? *read : own;
        r.nodes.reserve(source.nodes().size());
        std::size_t position = 0;
        for (const MeterSource& n : source.nodes())
            r.nodes.push_back(read_node(n, ++position));
    } catch (const Unreadable& e) {
        return Loaded<NetworkDocument>::failure("\"" + std::string(name) + "\": " + e.what);
    }
    return Loaded<NetworkDocument>::read(std::move(r));
}

// The window's save: its own attributes as they stood where the record still holds what was read from
// them, then the attributes it does not edit.
class DocumentWriter : public NetworkTextWriter {
public:
    // The record whose attributes follow; what it kept from the document.
    void record(const KeptFromDocument& kept) { kept_ = &kept; }

    // The window's own attributes, `key` giving each one's place among them.
    template <AttributeKey Key> void flag(Key key, bool value) {
        if (!as_read(key, value)) NetworkTextWriter::flag(key, value);
    }
    template <AttributeKey Key, typename T> void number(Key key, T value) {
        if (!as_read(key, static_cast<std::int64_t>(value))) NetworkTextWriter::number(key, value);
    }
    // Then the attributes the window does not edit.
    void kept_attributes() {
        for (const auto& [name, value] : kept_->attributes)
            kept_attribute(name, value);
    }
    // An attribute the document held, under a name that may hold what a document cannot (bytes that are
    // not UTF-8): such a name is written as its stand-in.
    void kept_attribute(std::string_view name, std::string_view value) {
        if (xml::is_legal_text(name))
            text(name, value);
        else
            text(xml::legal_text(name), value);
    }

private:
    // An attribute whose field still holds the value read from it stands as it stood.
    template <typename Key> bool as_read(Key key, std::int64_t value) {
        if (kept_->own_texts.empty()) return false;
        const KeptFromDocument::OwnText* o = kept_->own_text(static_cast<std::size_t>(key));
        if (!o || o->value != value) return false;
        text(key, o->text);
        return true;
    }

    const KeptFromDocument* kept_ = nullptr;
};

std::string build(const std::vector<Meter>& nodes, const xml::RecordFrame& frame) {
    DocumentWriter w;
    std::size_t vars = 0;
    for (const Meter& n : nodes)
        vars += n.values.size();
    w.out.reserve(64 + nodes.size() * 360 + vars * 300);

    const std::string after_nodes = frame.after(nodes.size());
    w.out += frame.before_root;
    w.open(NetworkRootName);
    for (const auto& [name, value] : frame.root_attributes)
        w.kept_attribute(name, value);
    const bool empty = nodes.empty() && after_nodes.empty();
    w.out += empty ? "/>" : ">";
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const Meter& node = nodes[k];
        w.out += frame.before(k);
        w.open(NodeElementName);
        w.record(node.kept);
        w.flag(N::Enable_Node, node.Enable);
        w.number(N::ID_Primary, node.Node_ID_Primary);
        w.number(N::ID_Secondary, node.Node_ID_Secondary);
        w.text(N::Descrizione, node.Description);
        w.number(N::Send_SND_NKE, unsigned{node.Send_SNK});
        w.number(N::Reset_App, unsigned{node.Reset_App});
        w.number(N::Node_State, unsigned{node.Node_State});
        w.number(N::Ident_Num, unsigned{node.Ident_Num});
        w.number(N::BCDtoINT_IN, unsigned{node.BCDtoINT_IN});
        w.number(N::Swap_IN, node.Swap_Ident);
        w.number(N::Node_ID_Type, unsigned{node.Node_ID_Type});
        w.number(N::Var_List_Type, unsigned{node.Var_List_Type});
        w.number(N::Cut_After, unsigned{node.Cut_After});
        w.number(N::NS_VarType, node.NS_VarType);
        w.number(N::IN_VarType, 0);
        w.kept_attributes();
        if (node.values.empty()) {
            w.out += "/>";
            continue;
        }
        w.out += '>';
        for (const MeterValue& var : node.values) {
            w.open(VariableElementName);
            w.record(var.kept);
            w.flag(V::Enable, var.Enable);
            w.text(V::Desc, var.Description);
            w.number(V::Type, var.Type_Of_Data);
            w.number(V::Fun_Field, var.Function_Field);
            w.number(V::Dim, var.Dimension);
            w.number(V::Unit, var.unit);
            w.number(V::StoNumber, var.Storage_Number);
            w.number(V::Tariff, var.Tariff);
            w.number(V::VIFE, unsigned{var.VIFE});
            w.number(V::BCDtoINT, unsigned{var.BCDtoINT});
            w.text(V::VIF_ASCII, var.VIF_ASCII);
            w.number(V::Length, var.Length);
            w.number(V::Position, unsigned{var.Position});
            w.number(V::BACnet_EngUnits, unsigned{var.BACnet_EngUnit});
            w.number(V::BACnet_DataType, unsigned{var.BACnet_DataType});
            w.number(V::Post_Operation, unsigned{var.Post_Operation});
            w.kept_attributes();
            if (var.kept.content.empty()) {
                w.out += "/>";
                continue;
            }
            w.out += '>';
            w.out += var.kept.content;
            w.out += "</";
            w.out += VariableElementName;
            w.out += '>';
        }
        w.out += "</";
        w.out += NodeElementName;
        w.out += '>';
    }
    if (!empty) {
        w.out += after_nodes;
        w.out += "</";
        w.out += NetworkRootName;
        w.out += '>';
    }
    w.out += frame.before_version;
    w.out += "<!--";
    w.out += xml::version_comment;
    w.out += "-->";
    w.out += frame.after_version;
    return std::move(w.out);
}

} // namespace

void NetworkTextWriter::text(std::string_view name, std::string_view value) {
    begin(name);
    xml::append_attribute_value(out, value);
    out += '"';
}

Loaded<NetworkDocument> read_network_parsed(const xml::Document& doc, const NetworkSource& source,
                                            std::string_view name) {
    return read_document(doc, &source, name);
}

Loaded<NetworkDocument> read_network_document(const std::filesystem::path& file) {
    const Loaded<xml::Document> doc = xml::Document::load(file);
    if (!doc.found()) return Loaded<NetworkDocument>::unread(doc);
    return read_document(doc.value(), nullptr, path_utf8(file));
}

Loaded<NetworkDocument> read_network_text(std::string_view text, std::string_view name) {
    const Loaded<xml::Document> doc = xml::Document::parse(text);
    if (doc.failed())
        return Loaded<NetworkDocument>::failure("\"" + std::string(name) + "\": " + doc.message());
    if (!doc.found()) return Loaded<NetworkDocument>::unread(doc);
    return read_document(doc.value(), nullptr, name);
}

std::string network_xml(const std::vector<Meter>& nodes, const xml::RecordFrame& frame) {
    return build(nodes, frame);
}

Status write_network_document(const std::filesystem::path& file, const std::vector<Meter>& nodes,
                              const xml::RecordFrame& frame) {
    return write_file_atomic(file, build(nodes, frame));
}

} // namespace gw
