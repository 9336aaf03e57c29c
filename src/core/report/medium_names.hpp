#pragma once

#include <cstdint>
#include <string_view>

namespace gw::report {

// The name of an M-Bus device type (medium) code, as EN 13757-3 lists it; empty for a reserved code.
std::string_view medium_name(std::int64_t code);

} // namespace gw::report
