#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gw {

// One value read from a meter, as the network window holds it. Most numbers are positions in the
// window's fixed lists (network_lists.hpp).
struct TVariabile {
    bool Enable = true;
    std::string Description;
    std::int32_t Type_Of_Data = 0;   // list T
    std::int32_t Function_Field = 0; // list F
    std::int32_t Dimension = 0;      // list D
    std::int32_t Unita = 0;          // list U
    std::uint32_t Storage_Number = 0;
    std::int32_t Tariff = 0;
    std::uint8_t VIFE = 0; // list V; Scan & Decode also writes 126..151
    bool BCDtoINT = false;
    std::int32_t Length = 0;
    std::string VIF_ASCII;
    std::uint8_t Position = 1;
    std::uint16_t BACnet_EngUnit = 95;
    std::uint8_t BACnet_DataType = 0; // list B
    std::uint8_t Post_Operation = 0;  // list O

    bool operator==(const TVariabile&) const = default;
};

// One meter with the values read from it.
struct TNodo {
    bool Enable = true;
    std::string Description;
    std::int32_t Node_ID_Primary = 1;
    std::int32_t Node_ID_Secondary = 1;
    std::uint8_t Send_SNK = 0;
    std::uint8_t Reset_App = 0;
    std::vector<TVariabile> Var_List;
    std::uint8_t Node_State = 0;
    std::uint8_t Ident_Num = 0;
    std::uint8_t BCDtoINT_IN = 0;
    std::int32_t Swap_Ident = 0;    // list S
    std::uint8_t Node_ID_Type = 0;  // list I: 1 uses the secondary address
    std::uint8_t Var_List_Type = 0; // list L: 1 "By Position"
    std::uint8_t Cut_After = 0;     // frames - 1
    std::int32_t NS_VarType = 0;    // list N
    std::int32_t IN_VarType = 0;    // always 0

    bool operator==(const TNodo&) const = default;

    bool uses_secondary() const { return Node_ID_Type == 1; }
    // The address the converter polls the meter by.
    std::int32_t address_in_use() const { return uses_secondary() ? Node_ID_Secondary : Node_ID_Primary; }
    bool by_position() const { return Var_List_Type != 0; } // as the object kind rule reads it
};

} // namespace gw
