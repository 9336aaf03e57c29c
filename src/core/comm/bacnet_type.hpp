#pragma once

#include <filesystem>

#include <pugixml.hpp>

namespace gw {

// The BACnet variant of a configuration (TypeBACnetIP, TypeMSTP, TypeMSTPEth2): ParGenReader::bacnet_type
// of the document's root. The window's list reads the element on its own terms (comm/pargen_document.hpp);
// every other step asks here.
int Get_Type_BACnet(pugi::xml_node pargen_root);

// The same from the file; a missing or unreadable document gives 0.
int Get_Type_BACnet(const std::filesystem::path& pargen_file);

} // namespace gw
