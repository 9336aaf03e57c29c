/*
 * Converts between the parity enum and its three outside forms: the converter's code, the scan
 * window's list position and the lower-case name. Each direction looks the value up in a
 * three-entry table, so a code or position outside 0..2 gives nothing.
 */
#include "core/scan/parity.hpp"

#include <array>

namespace gw::scan {

namespace {

// In the device's order; the window lists even before odd.
constexpr std::array<Parity, 3> device_order{Parity::None, Parity::Odd, Parity::Even};
constexpr std::array<Parity, 3> list_order{Parity::None, Parity::Even, Parity::Odd};
constexpr std::array<std::string_view, 3> names{"none", "even", "odd"}; // by list position

// Shared by the code and position lookups; a negative or too-large index gives nothing, as device
// code 3 or -1 does.
template <typename Index> std::optional<Parity> at(const std::array<Parity, 3>& order, Index i) {
    if (i < 0 || i >= static_cast<Index>(order.size())) return std::nullopt;
    return order[static_cast<std::size_t>(i)];
}

int position_in(const std::array<Parity, 3>& order, Parity p) {
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == p) return static_cast<int>(i);
    return 0;
}

} // namespace

std::optional<Parity> parity_from_device_code(std::int64_t code) {
    return at(device_order, code);
}

std::uint8_t device_code(Parity parity) {
    // Even is at index 2 of device_order, so device_code(Even) is 2 while list_position(Even) is
    // 1.
    return static_cast<std::uint8_t>(position_in(device_order, parity));
}

std::optional<Parity> parity_from_list_position(int position) {
    return at(list_order, position);
}

int list_position(Parity parity) {
    return position_in(list_order, parity);
}

std::optional<Parity> parity_from_name(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return list_order[i];
    return std::nullopt;
}

std::string_view parity_name(Parity parity) {
    // names follows list_order, so the name is found by list position.
    return names[static_cast<std::size_t>(list_position(parity))];
}

} // namespace gw::scan
