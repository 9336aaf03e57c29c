#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace gw::update {

// One enabled variable of an included node, as the images carry it. Every field has the width of its
// record field: a larger number read from the document keeps only its low bits.
struct TMBus_Variabile {
    std::uint8_t Type_Of_Data = 0;
    std::uint8_t Function_Field = 0; // window order with minimum and maximum exchanged
    std::uint8_t Dimension = 0;
    std::uint8_t Unita = 0;
    std::uint32_t Storage_Num = 0;
    std::uint32_t Tarif = 0;
    std::uint8_t VIFE = 0;
    std::uint8_t BCDtoINT = 0;
    std::uint8_t Length = 0;        // only for variable length (Dimension 7)
    std::uint8_t Len_VIF_ASCII = 0; // only for Type_Of_Data 21
    std::string VIF_ASCII;          // one byte per character; only for Type_Of_Data 21
    std::uint8_t Position = 1;
    std::uint16_t BACnet_EngUnit = 95;
    std::uint16_t BACnet_DataType = 0;
    std::uint8_t Post_Ope = 0;
    std::string Desc; // one byte per character
};

// Identification and key of a wireless meter (one record of the wireless device table).
struct WirelessDevice {
    std::uint16_t ManID = 0;
    std::uint32_t Add = 0;
    std::uint8_t Ver = 0;
    std::uint8_t DevType = 0;
    std::uint8_t En_Key = 0;
    std::array<std::uint8_t, 16> Key{}; // zero unless En_Key is 1
};

// One included node of M_Bus.xml (enabled, with at least one enabled variable), read once; each image
// pass takes it as a wired or as a wireless node.
struct SourceNode {
    bool wireless = false; // MBus_Type other than 1

    // Read as a wired node.
    std::uint8_t ID_Type = 0;
    std::uint32_t ID_Primary = 0;
    std::uint32_t ID_Secondary = 0;
    std::uint8_t SND_NKE = 0;
    std::uint8_t Reset_App = 0;
    std::uint8_t Cut_After = 250;

    // Read as a wireless node.
    WirelessDevice device;

    std::uint8_t Node_State = 0; // 0x81 when presented as Analog Input
    std::uint8_t Ident_Num = 0;
    std::uint8_t BCDtoINT_IN = 0;
    std::uint8_t Swap_IN = 0;
    std::uint8_t Var_Type = 0;
    std::string Desc; // one byte per character

    std::vector<TMBus_Variabile> Vars;
};

// The included nodes of M_Bus.xml in document order: every element child of the root is a node and every
// element child of a node a variable, whatever their names. A null root (no document) gives none.
std::vector<SourceNode> read_network(pugi::xml_node root);

} // namespace gw::update
