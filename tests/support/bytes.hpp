#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace gw::test {

using Bytes = std::vector<std::uint8_t>;

// "20 0D 88 00" -> bytes; blanks are ignored. Any other character, or an odd number of digits, is an
// error in the test's data (std::invalid_argument).
Bytes hex(std::string_view text);
// The characters of a text as bytes.
Bytes ascii(std::string_view text);
Bytes le16(std::uint32_t v);
Bytes le32(std::uint32_t v);
Bytes zeros(std::size_t n);
Bytes cat(std::initializer_list<Bytes> parts);
// The little-endian number of `width` bytes at `offset`.
std::uint64_t le(std::span<const std::uint8_t> b, std::size_t offset, unsigned width);

} // namespace gw::test
