#pragma once

#include <string>

namespace gw {

// The addresses on the maker's web host (the build-time host of common/product.hpp).

// The version service, asked for this software's current version.
std::string version_service_url();

// The environment variable that points the update check at another version service (a test server).
inline constexpr const char* VersionUrlVariable = "GATEWRIGHT_VERSION_URL";

// The version service the update check asks: the variable's address when it is set and not empty,
// else the maker's.
std::string version_service_url_in_use();

// The download page that the update links lead to.
std::string download_page_url();

// The product page of the about box and the main window.
std::string product_page_url();

} // namespace gw
