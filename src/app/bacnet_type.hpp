#pragma once

#include <filesystem>

namespace gw {

// The BACnet variant of a configuration: the integer in ParGen.xml's "BACnet_Type". A missing or
// unreadable document, a missing element or text that is not a number all give 0 (BACnet/IP).
int Get_Type_BACnet(const std::filesystem::path& pargen_file);

} // namespace gw
