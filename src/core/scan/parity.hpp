#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace gw::scan {

// The parity of the M-Bus line.
enum class Parity : std::uint8_t { None, Even, Odd };

// As ParGen.xml's Meter_Par and the converter's serial-parameter command number it: 0 none, 1 odd,
// 2 even. Nothing for another number.
std::optional<Parity> parity_from_device_code(std::int64_t code);
std::uint8_t device_code(Parity parity);

// As the scan window's list orders it: NONE, EVEN, ODD. Nothing for another position.
std::optional<Parity> parity_from_list_position(int position);
int list_position(Parity parity);

// "none", "even", "odd": the CLI's --parity and the simulator's log.
std::optional<Parity> parity_from_name(std::string_view name);
std::string_view parity_name(Parity parity);

} // namespace gw::scan
