#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/mbus/network_lists.hpp"

namespace gw {

// What the document holds that the window neither shows nor writes its own way, kept so that a save loses
// nothing: the window writes its own attributes, then these. Records the window makes have none; a copied
// record carries them.
struct KeptFromDocument {
    // One of the attributes the window writes, as the document held it when its text differs from how the
    // window writes the value it read (such as "0x10", "01" or "yes"). Written back as it stood while its
    // field keeps that value, so that an unedited record reads the same everywhere. An attribute the
    // document lacks is not kept: the window writes the value it shows for it.
    struct OwnText {
        std::uint8_t attribute = 0; // position in the window's order of attributes
        std::int64_t value = 0;     // the field's value as read
        std::string text;

        bool operator==(const OwnText&) const = default;
    };
    std::vector<OwnText> own_texts;
    // Attributes the window does not edit, in document order: those of other products of the family (a
    // radio meter's MBus_Type and wMBus_*), and later repeats of a name.
    std::vector<std::pair<std::string, std::string>> attributes;
    // What a variable element contains, as written.
    std::string content;

    bool empty() const { return own_texts.empty() && attributes.empty() && content.empty(); }
    const OwnText* own_text(std::size_t attribute) const {
        for (const OwnText& o : own_texts)
            if (o.attribute == attribute) return &o;
        return nullptr;
    }
    bool operator==(const KeptFromDocument&) const = default;
};

// One value read from a meter, as the network window holds it. Most numbers are positions in the
// window's fixed lists (network_lists.hpp).
struct MeterValue {
    bool Enable = true;
    std::string Description;
    std::int32_t Type_Of_Data = 0;   // list T
    std::int32_t Function_Field = 0; // list F
    std::int32_t Dimension = 0;      // list D
    std::int32_t unit = 0;           // list U
    std::uint32_t Storage_Number = 0;
    std::int32_t Tariff = 0;
    std::uint8_t VIFE = 0;     // list V; Scan & Decode also writes 126..151
    std::uint8_t BCDtoINT = 0; // the window shows and writes 1 or 0
    std::int32_t Length = 0;
    std::string VIF_ASCII;
    std::uint8_t Position = 1;
    std::uint16_t BACnet_EngUnit = list_code::NoUnits;
    std::uint16_t BACnet_DataType = 0; // list B
    std::uint8_t Post_Operation = 0;   // list O
    KeptFromDocument kept;

    bool operator==(const MeterValue&) const = default;
};

// One meter with the values read from it.
struct Meter {
    bool Enable = true;
    std::string Description;
    std::int32_t Node_ID_Primary = 1;
    std::int32_t Node_ID_Secondary = 1;
    std::uint8_t Send_SNK = 0;
    std::uint8_t Reset_App = 0;
    std::vector<MeterValue> values;
    std::uint8_t Node_State = 0;
    std::uint8_t Ident_Num = 0;
    std::uint8_t BCDtoINT_IN = 0;
    std::int32_t Swap_Ident = 0;    // list S
    std::uint8_t Node_ID_Type = 0;  // list I: any value but 0 uses the secondary address
    std::uint8_t Var_List_Type = 0; // list L: 1 "By Position"
    std::uint8_t Cut_After = 0;     // frames - 1
    std::int32_t NS_VarType = 0;    // list N
    std::int32_t IN_VarType = 0;    // always 0
    KeptFromDocument kept;

    bool operator==(const Meter&) const = default;

    bool uses_secondary() const { return Node_ID_Type != 0; } // as the images read it
    // The address the converter polls the meter by.
    std::int32_t address_in_use() const { return uses_secondary() ? Node_ID_Secondary : Node_ID_Primary; }
    bool by_position() const { return Var_List_Type != 0; } // as the object kind rule reads it
};

} // namespace gw
