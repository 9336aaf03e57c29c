#pragma once

#include <array>
#include <string_view>

#include <pugixml.hpp>

namespace gw::bdt_schema {

// BACnet_BDT.xml: root "BACnet_BDT", the version comment, one "row" per table row with these attributes,
// one per column of the table.
inline constexpr std::string_view root = "BACnet_BDT";
inline constexpr std::string_view row = "row";
inline constexpr std::array<std::string_view, 5> columns = {"Enable", "IP_Address", "SubNet_Mask", "Port",
                                                            "Mnemonic"};

// Whether a child of the root is a row of the table. Other elements are not the table's: the window and
// the images take no row from them, and a save keeps them as they are.
inline bool is_row(pugi::xml_node n) {
    return n.type() == pugi::node_element && row == n.name();
}

} // namespace gw::bdt_schema
