#pragma once

#include <cstdint>

namespace gw::scan {

// What one scan keeps and does, bounded well above any real line, so that a converter or a line that
// misbehaves cannot make a scan endless or exhaust the memory.

// An M-Bus line carries at most 250 meters (the primary addresses 1 to 250).
inline constexpr std::uint32_t max_meters_on_line = 250;

// Meters one scan keeps: twice a full line (a primary scan polls 251 addresses).
inline constexpr std::uint32_t max_slaves_per_scan = 2 * max_meters_on_line;

// Values kept of one meter: ten times the 100 positions a node of the network document holds.
inline constexpr std::uint32_t max_variables_per_slave = 1000;

// Telegrams read from one meter, whatever Cut After says. Real readouts take a handful; a meter that
// keeps announcing more data repeats itself long before this many.
inline constexpr std::uint32_t max_telegrams_per_slave = 100;

// Selections of one search by secondary address: ten for the first digit and ten for each descent
// below a collision. A line of 250 distinct meters descends at most 7 x 125 times (a collision needs two
// meters, and there are seven levels below the first), and once more for each meter whose first
// telegram comes garbled: far less than 8 x 250.
// The selections that tell meters sharing a number apart count too.
inline constexpr std::uint32_t max_selections_per_search = 10 * (1 + 8 * max_meters_on_line);
// With the digits A to E tried as well: fifteen values a level instead of ten.
inline constexpr std::uint32_t max_selections_per_hex_search = 15 * (1 + 8 * max_meters_on_line);

} // namespace gw::scan
