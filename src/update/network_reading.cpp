/*
 * Reads M_Bus.xml's network into SourceNode records, where each element child of the root is a
 * node and each element child of a node is a variable. Attributes are picked by name into optional
 * text slots through a SlotTable. read_node and read_variable then turn the slots into fixed-width
 * numbers, using a default whenever an attribute is missing or does not read as an integer. A node
 * is kept only when it is enabled and has at least one variable whose Enable is exactly "1". Only
 * the enabled variables are kept, in document order.
 */
#include "update/network_reading.hpp"

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/encoding.hpp"
#include "common/parse_int.hpp"

namespace gw::update {

namespace {

using Text = std::optional<std::string_view>;

// The first attribute of each name wins, as a lookup by name finds it.
void take(Text& slot, const pugi::xml_attribute& a) {
    // A later attribute with the same name leaves the slot unchanged.
    if (!slot) slot = std::string_view(a.value());
}

// A missing attribute and one whose text does not read as an integer both give the fallback; for
// example a missing Position gives 1.
std::int64_t number(const Text& t, std::int64_t fallback) {
    if (!t) return fallback;
    return parse_int(*t).value_or(fallback);
}

// Finds the slot of each attribute by name. Documents written by the configurator give the attributes
// in one fixed order, so the search starts after the slot found last and usually ends at once.
template <typename Owner, std::size_t N> struct SlotTable {
    // A slot pairs an attribute name with the member of Owner that stores its text.
    struct Slot {
        const char* name;
        Text Owner::*field;
    };
    std::array<Slot, N> slots;

    // Each attribute is compared against the table starting at the slot after the last match,
    // wrapping round, and an attribute matching no slot is ignored. For example, after ID_Primary
    // matches slot 1, the search for ID_Secondary begins at slot 2 and finds it at the first
    // comparison.
    void fill(Owner& owner, pugi::xml_node n) const {
        std::size_t hint = 0;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const char* name = a.name();
            for (std::size_t k = 0; k < N; ++k) {
                const std::size_t i = (hint + k) % N;
                if (std::strcmp(slots[i].name, name) == 0) {
                    take(owner.*slots[i].field, a);
                    // hint may become N after a match in the last slot; the modulo brings the next
                    // search back to slot 0.
                    hint = i + 1;
                    break;
                }
            }
        }
    }
};

struct NodeAttributes {
    Text Enable_Node, MBus_Type, ID_Primary, ID_Secondary, Descrizione, Send_SND_NKE, Reset_App, Node_State,
        Ident_Num, BCDtoINT_IN, Swap_IN, Node_ID_Type, Var_List_Type, Cut_After, NS_VarType, wMBus_ManID,
        wMBus_Add, wMBus_Ver, wMBus_DevType, wMBus_En_Key;
    // The keys are named wMBus_Key_1 to wMBus_Key_16 and are matched separately below, since they
    // are not in the table.
    std::array<Text, 16> wMBus_Key;

    explicit NodeAttributes(pugi::xml_node n) {
        // The table must list one entry per slot; the order only affects how fast lookups end, not
        // which slot is filled.
        static constexpr SlotTable<NodeAttributes, 20> table{{{
            {"Enable_Node", &NodeAttributes::Enable_Node},
            {"ID_Primary", &NodeAttributes::ID_Primary},
            {"ID_Secondary", &NodeAttributes::ID_Secondary},
            {"Descrizione", &NodeAttributes::Descrizione},
            {"Send_SND_NKE", &NodeAttributes::Send_SND_NKE},
            {"Reset_App", &NodeAttributes::Reset_App},
            {"Node_State", &NodeAttributes::Node_State},
            {"Ident_Num", &NodeAttributes::Ident_Num},
            {"BCDtoINT_IN", &NodeAttributes::BCDtoINT_IN},
            {"Swap_IN", &NodeAttributes::Swap_IN},
            {"Node_ID_Type", &NodeAttributes::Node_ID_Type},
            {"Var_List_Type", &NodeAttributes::Var_List_Type},
            {"Cut_After", &NodeAttributes::Cut_After},
            {"NS_VarType", &NodeAttributes::NS_VarType},
            {"MBus_Type", &NodeAttributes::MBus_Type},
            {"wMBus_ManID", &NodeAttributes::wMBus_ManID},
            {"wMBus_Add", &NodeAttributes::wMBus_Add},
            {"wMBus_Ver", &NodeAttributes::wMBus_Ver},
            {"wMBus_DevType", &NodeAttributes::wMBus_DevType},
            {"wMBus_En_Key", &NodeAttributes::wMBus_En_Key},
        }}};
        table.fill(*this, n);
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name = a.name();
            if (!name.starts_with("wMBus_Key_")) continue;
            // The 10 characters skipped are "wMBus_Key_". The rest must be all digits and name a
            // key from 1 to 16, so wMBus_Key_3 fills Key index 2 and wMBus_Key_17 is ignored.
            const std::string_view digits = name.substr(10);
            const auto k = parse_int(digits);
            if (k && *k >= 1 && *k <= 16 && digits.find_first_not_of("0123456789") == digits.npos)
                take(wMBus_Key[static_cast<std::size_t>(*k - 1)], a);
        }
    }
};

struct VariableAttributes {
    Text Enable, Desc, Type, Fun_Field, Dim, Unit, StoNumber, Tariff, VIFE, BCDtoINT, VIF_ASCII, Length,
        Position, BACnet_EngUnits, BACnet_DataType, Post_Operation;

    explicit VariableAttributes(pugi::xml_node v) {
        static constexpr SlotTable<VariableAttributes, 16> table{{{
            {"Enable", &VariableAttributes::Enable},
            {"Desc", &VariableAttributes::Desc},
            {"Type", &VariableAttributes::Type},
            {"Fun_Field", &VariableAttributes::Fun_Field},
            {"Dim", &VariableAttributes::Dim},
            {"Unit", &VariableAttributes::Unit},
            {"StoNumber", &VariableAttributes::StoNumber},
            {"Tariff", &VariableAttributes::Tariff},
            {"VIFE", &VariableAttributes::VIFE},
            {"BCDtoINT", &VariableAttributes::BCDtoINT},
            {"VIF_ASCII", &VariableAttributes::VIF_ASCII},
            {"Length", &VariableAttributes::Length},
            {"Position", &VariableAttributes::Position},
            {"BACnet_EngUnits", &VariableAttributes::BACnet_EngUnits},
            {"BACnet_DataType", &VariableAttributes::BACnet_DataType},
            {"Post_Operation", &VariableAttributes::Post_Operation},
        }}};
        table.fill(*this, v);
    }
};

TMBus_Variabile read_variable(const VariableAttributes& a) {
    TMBus_Variabile v;
    v.Type_Of_Data = static_cast<std::uint8_t>(number(a.Type, 0));
    v.Function_Field = static_cast<std::uint8_t>(number(a.Fun_Field, 0));
    // The window lists minimum before maximum; the M-Bus function field has them the other way.
    if (v.Function_Field == 1)
        v.Function_Field = 2;
    else if (v.Function_Field == 2)
        v.Function_Field = 1;
    v.Dimension = static_cast<std::uint8_t>(number(a.Dim, 0));
    v.Unita = static_cast<std::uint8_t>(number(a.Unit, 0));
    v.Storage_Num = static_cast<std::uint32_t>(number(a.StoNumber, 0));
    v.Tarif = static_cast<std::uint32_t>(number(a.Tariff, 0));
    v.VIFE = static_cast<std::uint8_t>(number(a.VIFE, 0));
    v.BCDtoINT = static_cast<std::uint8_t>(number(a.BCDtoINT, 0));
    // Length is read only for Dimension 7; otherwise it stays 0 whatever the document says.
    if (v.Dimension == 7) v.Length = static_cast<std::uint8_t>(number(a.Length, 0));
    // The ASCII VIF is kept only for Type_Of_Data 21, and its length field is the byte count after
    // conversion.
    if (v.Type_Of_Data == 21 && a.VIF_ASCII) {
        v.VIF_ASCII = one_byte_per_char(*a.VIF_ASCII);
        v.Len_VIF_ASCII = static_cast<std::uint8_t>(v.VIF_ASCII.size());
    }
    // Defaults for a missing or unreadable attribute are Position 1 and BACnet engineering unit
    // 95; every other number defaults to 0.
    v.Position = static_cast<std::uint8_t>(number(a.Position, 1));
    v.BACnet_EngUnit = static_cast<std::uint16_t>(number(a.BACnet_EngUnits, 95));
    v.BACnet_DataType = static_cast<std::uint16_t>(number(a.BACnet_DataType, 0));
    v.Post_Ope = static_cast<std::uint8_t>(number(a.Post_Operation, 0));
    // Descriptions are converted to one byte per character; a missing Desc gives an empty string.
    v.Desc = one_byte_per_char(a.Desc.value_or(""));
    return v;
}

SourceNode read_node(const NodeAttributes& a) {
    SourceNode n;
    // A missing MBus_Type counts as 1, so a node is wired unless the document gives another type.
    n.wireless = number(a.MBus_Type, 1) != 1;

    n.ID_Type = static_cast<std::uint8_t>(number(a.Node_ID_Type, 0));
    n.ID_Primary = static_cast<std::uint32_t>(number(a.ID_Primary, 0));
    n.ID_Secondary = static_cast<std::uint32_t>(number(a.ID_Secondary, 0));
    n.SND_NKE = static_cast<std::uint8_t>(number(a.Send_SND_NKE, 0));
    n.Reset_App = static_cast<std::uint8_t>(number(a.Reset_App, 0));
    // Cut_After is stored one higher than written, so 5 becomes 6; a missing attribute or
    // unreadable text gives 250.
    const auto cut = a.Cut_After ? parse_int(*a.Cut_After) : std::nullopt;
    n.Cut_After = static_cast<std::uint8_t>(cut ? static_cast<std::uint64_t>(*cut) + 1 : 250);

    n.device.ManID = static_cast<std::uint16_t>(number(a.wMBus_ManID, 0));
    n.device.Add = static_cast<std::uint32_t>(number(a.wMBus_Add, 0));
    n.device.Ver = static_cast<std::uint8_t>(number(a.wMBus_Ver, 0));
    n.device.DevType = static_cast<std::uint8_t>(number(a.wMBus_DevType, 0));
    n.device.En_Key = static_cast<std::uint8_t>(number(a.wMBus_En_Key, 0));
    // The sixteen key bytes are read only when En_Key is 1, otherwise Key stays zero; each missing
    // key byte reads as 0.
    if (n.device.En_Key == 1)
        for (std::size_t k = 0; k < 16; ++k)
            n.device.Key[k] = static_cast<std::uint8_t>(number(a.wMBus_Key[k], 0));

    n.Node_State = static_cast<std::uint8_t>(number(a.Node_State, 0));
    // A node state of 1 together with NS_VarType 1 becomes 0x81; any other combination keeps the
    // value as read.
    if (n.Node_State == 1 && number(a.NS_VarType, 0) == 1) n.Node_State = 0x81;
    n.Ident_Num = static_cast<std::uint8_t>(number(a.Ident_Num, 0));
    n.BCDtoINT_IN = static_cast<std::uint8_t>(number(a.BCDtoINT_IN, 0));
    n.Swap_IN = static_cast<std::uint8_t>(number(a.Swap_IN, 0));
    n.Var_Type = static_cast<std::uint8_t>(number(a.Var_List_Type, 0));
    n.Desc = one_byte_per_char(a.Descrizione.value_or(""));
    return n;
}

} // namespace

// Non-element children such as comments and text are skipped at both levels; a null root has no
// children and gives an empty list.
std::vector<SourceNode> read_network(pugi::xml_node root) {
    std::vector<SourceNode> nodes;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        const NodeAttributes attrs(n);
        // A missing or unreadable Enable_Node counts as 1 and includes the node; any other number
        // excludes it.
        if (number(attrs.Enable_Node, 1) != 1) continue;

        SourceNode node;
        bool any_enabled = false;
        for (pugi::xml_node v = n.first_child(); v; v = v.next_sibling()) {
            if (v.type() != pugi::node_element) continue;
            const VariableAttributes va(v);
            // The text must be exactly "1"; a missing Enable or any other text, even " 1", skips
            // the variable.
            if (va.Enable != std::optional<std::string_view>("1")) continue;
            // The node's fields are read only when its first enabled variable is found, so a node
            // with none is never converted and is not kept.
            if (!any_enabled) {
                node = read_node(attrs);
                any_enabled = true;
            }
            node.Vars.push_back(read_variable(va));
        }
        if (any_enabled) nodes.push_back(std::move(node));
    }
    return nodes;
}

} // namespace gw::update
