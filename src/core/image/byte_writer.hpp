#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace gw::update {

// Appends records and sections into a fixed buffer; the records' fields are put by their layouts.
// Nothing is ever written outside the buffer: bytes past its end are dropped while the position keeps
// counting, so the caller learns how long the content would have been.
class ByteWriter {
public:
    explicit ByteWriter(std::span<std::uint8_t> buffer, std::size_t position = 0)
        : buffer_(buffer), position_(position) {}

    void bytes(std::string_view data);
    void bytes(std::span<const std::uint8_t> data);
    // Zero bytes up to `position` (nothing when already there or past it).
    void pad_to(std::size_t position);

    // Rewrites a little-endian number at an earlier place without moving the position.
    void patch_u32(std::size_t at, std::uint64_t v);

    std::size_t position() const { return position_; }

private:
    void zeros(std::size_t count);
    void put_byte(std::size_t at, std::uint8_t b);

    std::span<std::uint8_t> buffer_;
    std::size_t position_;
};

// Puts a little-endian number of `width` bytes at `offset` of a fixed field area; nothing outside it.
void put_le(std::span<std::uint8_t> area, std::size_t offset, unsigned width, std::uint64_t v);
std::uint64_t get_le(std::span<const std::uint8_t> area, std::size_t offset, unsigned width);

} // namespace gw::update
