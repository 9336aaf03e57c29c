#pragma once

#include <string_view>

// The product identity this build configures. The maker's web host is a build-time setting.
#ifndef GW_MAKER_HOST
#define GW_MAKER_HOST "www.norvex.com"
#endif

namespace gw::product {

inline constexpr int ProductType = 1;
inline constexpr std::string_view SoftwareCode = "CFG4011";
inline constexpr std::string_view ProductDescription = "M-Bus / BACnet - Converter";
inline constexpr std::string_view ProgramVersion = "1.612";
inline constexpr std::string_view ManualCode = "DOC4011";
inline constexpr std::string_view ModelCode = "GW4011";

// The maker's web domain: the caption's prefix, the address shown on the main window and in the
// EDE file, and the host of the product, download and version-service pages.
inline constexpr std::string_view MakerHost = GW_MAKER_HOST;

inline constexpr std::string_view TitleSuffix = " - Gatewright CFG4011 - M-Bus / BACnet ";

} // namespace gw::product
