#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace gw::update {

// The SHA-256 digest of the bytes, as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::span<const std::uint8_t> bytes);

} // namespace gw::update
