#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gw {

// The M-Bus network as the EDE export reads it from M_Bus.xml: only the nodes that take part (enabled,
// with at least one enabled variable) and only their enabled variables. Its defaults are its own.

struct TMBus_Var {
    std::int64_t Type_Of_Data = 0;
    std::int64_t Dimension = 0;
    std::int64_t VIFE = 0;
    std::int64_t BACnet_EngUnit = 95; // no-units
    std::int64_t BACnet_DataType = 0;
    std::string Desc;
};

struct TMBus_Nod {
    std::int64_t ID = 0;      // primary or secondary address, as ID_Type says
    std::int64_t ID_Type = 0; // 0 primary address, otherwise secondary
    std::int64_t Node_State = 0;
    bool NS_Analog = false; // the node-state object is an analog input rather than a positive integer
    std::int64_t Ident_Num = 0;
    std::int64_t Var_Type = 0;   // 0 by type, otherwise by position
    std::int64_t MBus_Type = 1;  // 1 wired, 0 wireless
    std::uint32_t wMBus_Add = 0; // wireless address
    std::string Desc;
    std::vector<TMBus_Var> Vars;
};

// The values of ParGen.xml the export uses.
struct EdeParameters {
    std::string DevObjInstance; // the device instance text, exactly as read
    std::int64_t device_number = 1;
    std::size_t name_limit = 16; // 32 when BACnet_Desc_Chars_Limit is "1"
};

template <typename T> struct EdeRead {
    T value{};
    std::optional<std::string> error; // the parser's message: the document is not well-formed
};

// A missing document gives the defaults (an empty network; empty device text, number 1, 16 characters).
EdeRead<std::vector<TMBus_Nod>> read_ede_network(const std::filesystem::path& mbus_file);
EdeRead<EdeParameters> read_ede_parameters(const std::filesystem::path& pargen_file);

// The same from document text, for callers that hold it in memory.
EdeRead<std::vector<TMBus_Nod>> parse_ede_network(std::string_view xml_text);
EdeRead<EdeParameters> parse_ede_parameters(std::string_view xml_text);

} // namespace gw
