#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gw::scan {

// A reply is a valid telegram when it is a long frame (0x68 L L 0x68 ... CS 0x16) longer than 21 bytes
// whose checksum, the sum of the C field through the last data byte, holds. The L field is not compared
// with the length, and the C and CI fields are not checked.
bool is_valid_telegram(std::span<const std::uint8_t> reply);

// Sum modulo 256 of some bytes, as in the checksum of M-Bus frames.
std::uint8_t frame_sum(std::span<const std::uint8_t> bytes);

// Wraps C, A, CI and the user data into a long frame with its L field, checksum and stop byte.
// User data longer than a long frame can carry (252 bytes) still gives a frame, with the L field
// wrapped to 8 bits, so that tools can build whatever a line may deliver.
std::vector<std::uint8_t> make_long_frame(std::uint8_t c, std::uint8_t a, std::uint8_t ci,
                                          std::span<const std::uint8_t> user_data);

} // namespace gw::scan
