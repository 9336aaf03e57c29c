#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace gw::update {

// Writes little-endian numbers and bytes into a fixed buffer. Nothing is ever written outside the
// buffer: bytes past its end are dropped while the position keeps counting, so the caller learns how
// long the content would have been. Every number is cut to the width of its field.
class ByteWriter {
public:
    explicit ByteWriter(std::span<std::uint8_t> buffer, std::size_t position = 0)
        : buffer_(buffer), position_(position) {}

    void u8(std::uint64_t v) { put(v, 1); }
    void u16(std::uint64_t v) { put(v, 2); }
    void u32(std::uint64_t v) { put(v, 4); }

    void u32_big_endian(std::uint64_t v);
    void bytes(std::string_view data);
    void bytes(std::span<const std::uint8_t> data);
    void zeros(std::size_t count);
    // Zero bytes up to `position` (nothing when already there or past it).
    void pad_to(std::size_t position);

    // Rewrites a little-endian number at an earlier place without moving the position.
    void patch_u32(std::size_t at, std::uint64_t v);

    std::size_t position() const { return position_; }

private:
    void put(std::uint64_t v, unsigned width) {
        if (position_ < buffer_.size() && width <= buffer_.size() - position_) {
            for (unsigned i = 0; i < width; ++i)
                buffer_[position_ + i] = static_cast<std::uint8_t>(v >> (8 * i));
            position_ += width;
        } else {
            put_slow(v, width);
        }
    }
    void put_slow(std::uint64_t v, unsigned width);
    void put_byte(std::size_t at, std::uint8_t b);

    std::span<std::uint8_t> buffer_;
    std::size_t position_;
};

// Puts a little-endian number of `width` bytes at `offset` of a fixed field area; nothing outside it.
void put_le(std::span<std::uint8_t> area, std::size_t offset, unsigned width, std::uint64_t v);
std::uint64_t get_le(std::span<const std::uint8_t> area, std::size_t offset, unsigned width);

} // namespace gw::update
