/*
 * Maps an M-Bus medium code to its display name by using the code as the index into a fixed table.
 */
#include "core/report/medium_names.hpp"

#include <array>

namespace gw::report {

std::string_view medium_name(std::int64_t code) {
    static constexpr std::array<std::string_view, 0x1A> names = {
        "Other",
        "Oil",
        "Electricity",
        "Gas",
        "Heat (outlet)",
        "Steam",
        "Warm water",
        "Water",
        "Heat cost allocator",
        "Compressed air",
        "Cooling (outlet)",
        "Cooling (inlet)",
        "Heat (inlet)",
        "Heat / cooling",
        "Bus / system component",
        "Unknown medium",
        "",
        "",
        "",
        "",
        "",
        "Hot water",
        "Cold water",
        "Dual register water",
        "Pressure",
        "A/D converter",
    };
    // Negative codes and codes past the last entry return an empty view, as do the empty slots
    // 0x10 to 0x14.
    if (code < 0 || code >= static_cast<std::int64_t>(names.size())) return {};
    return names[static_cast<std::size_t>(code)];
}

} // namespace gw::report
