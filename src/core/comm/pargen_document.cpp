#include "core/comm/pargen_document.hpp"

#include <optional>
#include <type_traits>
#include <vector>

#include "core/comm/pargen_defaults.hpp"
#include "core/comm/pargen_reader.hpp"
#include "core/comm/pargen_schema.hpp"
#include "core/common/parse_int.hpp"

namespace gw {

namespace {

// Where an element is written.
enum class Row {
    Always,
    IPDescLimit,  // BACnet_Desc_Chars_Limit from the BACnet/IP group, for BACnet/IP only
    SerDescLimit, // BACnet_Desc_Chars_Limit from the MS/TP group, for the MS/TP variants only
    Eth2,         // the second Ethernet interface, for the variant that has one
};

// A list element: the position and the length of its list.
template <typename Int> struct Index {
    Int& value;
    int size;
};

// Calls f(row, name, field) for every element in the written order; the reader and the writer share
// it, so the two can never disagree on a name. `P` is ParGen or const ParGen.
template <typename P, typename F> void for_each_element(P& p, F&& f) {
    namespace el = pargen_schema;
    using Int = std::conditional_t<std::is_const_v<P>, const int, int>;
    auto octets = [&](Row row, std::string_view stem, auto& four) {
        for (int i = 0; i < 4; ++i)
            f(row, el::octet_element(stem, i), four[i]);
    };
    auto index = [&](Row row, std::string_view name, Int& value, std::size_t size) {
        f(row, std::string(name), Index<Int>{value, static_cast<int>(size)});
    };
    auto one = [&](Row row, std::string_view name, auto& field) { f(row, std::string(name), field); };

    octets(Row::Always, el::BACnet_IP, p.BACnet_IP);
    octets(Row::Always, el::BACnet_SM, p.BACnet_SM);
    octets(Row::Always, el::BACnet_GAT, p.BACnet_GAT);
    one(Row::Always, el::BACnet_EN_GAT, p.BACnet_EN_GAT);
    one(Row::Always, el::BACnet_PORT, p.BACnet_PORT);
    one(Row::Always, el::BACnet_NAME_STA, p.BACnet_NAME_STA);
    one(Row::Always, el::BACnet_DEV_IDE, p.BACnet_DEV_IDE);
    one(Row::IPDescLimit, el::BACnet_Desc_Chars_Limit, p.BACnet_Desc_Chars_Limit);
    one(Row::Always, el::BACnet_EN_BBMD, p.BACnet_EN_BBMD);
    one(Row::Always, el::BACnet_EN_FDR, p.BACnet_EN_FDR);
    index(Row::Always, el::BACnet_Type, p.BACnet_Type, BACnetTypeList.size());
    index(Row::Always, el::BACnet_Ser_Baudrate, p.BACnet_Ser_Baudrate, BACnetBaudList.size());
    index(Row::Always, el::BACnet_Ser_Parity, p.BACnet_Ser_Parity, ParityList.size());
    one(Row::Always, el::BACnet_Ser_ID, p.BACnet_Ser_ID);
    one(Row::Always, el::BACnet_Ser_NAME_STA, p.BACnet_Ser_NAME_STA);
    one(Row::Always, el::BACnet_Ser_Max_Master, p.BACnet_Ser_Max_Master);
    one(Row::Always, el::BACnet_Ser_Max_Info_Frames, p.BACnet_Ser_Max_Info_Frames);
    one(Row::Always, el::BACnet_Ser_DEV_IDE, p.BACnet_Ser_DEV_IDE);
    one(Row::Always, el::BACnet_Ser_Network, p.BACnet_Ser_Network);
    one(Row::SerDescLimit, el::BACnet_Desc_Chars_Limit, p.BACnet_Ser_Desc_Chars_Limit);
    octets(Row::Eth2, el::Eth2_IP, p.Eth2_IP);
    octets(Row::Eth2, el::Eth2_SM, p.Eth2_SM);
    octets(Row::Eth2, el::Eth2_GAT, p.Eth2_GAT);
    one(Row::Eth2, el::Eth2_EN_GAT, p.Eth2_EN_GAT);
    index(Row::Always, el::Meter_Baud, p.Meter_Baud, MeterBaudList.size());
    index(Row::Always, el::Meter_Par, p.Meter_Par, ParityList.size());
    one(Row::Always, el::Meter_Req_Delay, p.Meter_Req_Delay);
    one(Row::Always, el::Meter_NS_Error_Code, p.Meter_NS_Error_Code);
    one(Row::Always, el::Enable_Use_Fix_C_Field, p.Enable_Use_Fix_C_Field);
    index(Row::Always, el::Use_Fix_C_Field_Value, p.Use_Fix_C_Field_Value, FixCFieldList.size());
    one(Row::Always, el::Meter_Extention_TimeOut, p.Meter_Extention_TimeOut);
    one(Row::Always, el::Reset_24H, p.Reset_24H);
}

struct Reader {
    ParGenReader pargen;
    const ParGen& read_so_far;

    bool skipped(Row row) const {
        // The MS/TP box takes the same element as the BACnet/IP box (copied after the walk); the
        // second interface keeps its defaults unless the variant read before it has one.
        if (row == Row::SerDescLimit) return true;
        return row == Row::Eth2 && read_so_far.BACnet_Type != TypeMSTPEth2;
    }
    void operator()(Row row, const std::string& name, std::string& field) const {
        if (skipped(row)) return;
        if (auto t = pargen.text(name)) field = *t;
    }
    void operator()(Row row, const std::string& name, bool& field) const {
        if (!skipped(row)) field = pargen.flag_or(name, field);
    }
    void operator()(Row row, const std::string& name, Index<int> field) const {
        if (skipped(row)) return;
        // A position outside its list would leave the list without a choice; the default stands in.
        std::int64_t v = pargen.number_or(name, -1);
        if (v >= 0 && v < field.size) field.value = static_cast<int>(v);
    }
};

struct Writer {
    pugi::xml_node root;
    int type;
    ParGenReader loaded; // the document being replaced; no document for none

    bool written(Row row) const {
        switch (row) {
        case Row::Always:
            return true;
        case Row::IPDescLimit:
            return type == TypeBACnetIP;
        case Row::SerDescLimit:
            return type != TypeBACnetIP;
        case Row::Eth2:
            return type == TypeMSTPEth2;
        }
        return false;
    }
    // A value the document held in another form ("true" for a flag that is not set, "03" for a position)
    // keeps that form while it still reads as the value written.
    template <typename ReadsAs>
    void write(const std::string& name, const std::string& text, ReadsAs reads_as_written) const {
        const std::optional<std::string> before = loaded.text(name);
        xml::append_text_element(root, name, before && reads_as_written(*before) ? *before : text);
    }
    void operator()(Row row, const std::string& name, const std::string& field) const {
        if (written(row)) xml::append_text_element(root, name, field);
    }
    void operator()(Row row, const std::string& name, const bool& field) const {
        if (!written(row)) return;
        write(name, field ? "1" : "0", [&](const std::string& t) { return (t == "1") == field; });
    }
    void operator()(Row row, const std::string& name, Index<const int> field) const {
        if (!written(row)) return;
        write(name, std::to_string(field.value),
              [&](const std::string& t) { return parse_int(t) == field.value; });
    }
};

// The names of the second Ethernet interface's elements.
std::vector<std::string> eth2_names() {
    std::vector<std::string> names;
    const ParGen any;
    for_each_element(any, [&](Row row, const std::string& name, const auto&) {
        if (row == Row::Eth2) names.push_back(name);
    });
    return names;
}

} // namespace

ParGen pargen_from(pugi::xml_node root) {
    ParGen p = pargen_defaults::window;
    for_each_element(p, Reader{ParGenReader(root), p});
    p.BACnet_Ser_Desc_Chars_Limit = p.BACnet_Desc_Chars_Limit;
    return p;
}

Loaded<ParGen> read_pargen(const std::filesystem::path& file) {
    const Loaded<xml::Document> doc = xml::Document::load(file);
    if (!doc.found()) return Loaded<ParGen>::unread(doc);
    return Loaded<ParGen>::read(pargen_from(doc->root()));
}

std::array<std::optional<std::string>, 4> converter_address_texts(pugi::xml_node root) {
    const ParGenReader pargen(root);
    std::array<std::optional<std::string>, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = pargen.text(pargen_schema::octet_element(pargen_schema::BACnet_IP, i));
    return out;
}

void build_pargen(pugi::xml_document& doc, const ParGen& p, pugi::xml_node loaded) {
    pugi::xml_node loaded_root = xml::root_of(loaded);
    // The second interface belongs to the window while the document's variant has one: when the variant
    // changes it goes with it. Otherwise it is not the window's, and stays.
    pugi::xml_document without_eth2;
    if (loaded_root && p.BACnet_Type != TypeMSTPEth2 &&
        pargen_from(loaded_root).BACnet_Type == TypeMSTPEth2) {
        for (pugi::xml_node n = loaded.first_child(); n; n = n.next_sibling())
            without_eth2.append_copy(n);
        loaded = without_eth2;
        loaded_root = xml::root_of(loaded);
        for (const std::string& name : eth2_names())
            loaded_root.remove_child(xml::child(loaded_root, name));
    }
    pugi::xml_node root = xml::start_document(doc, pargen_schema::root, true);
    for_each_element(p, Writer{root, p.BACnet_Type, ParGenReader(loaded_root)});
    xml::carry_through(doc, loaded, xml::RootChildren::Fields);
}

Status write_pargen(const std::filesystem::path& file, const ParGen& p) {
    // What the file holds beyond the window's elements is carried into the new one.
    // A document that cannot be read carries nothing (the window does not open on one).
    const Loaded<xml::Document> before = xml::Document::load(file);
    pugi::xml_document doc;
    build_pargen(doc, p, before.found() ? pugi::xml_node(before->dom()) : pugi::xml_node());
    return xml::save(doc, file);
}

} // namespace gw
