/*
 * Bounded byte output. ByteWriter appends at a running position into a fixed span, while put_le
 * and get_le write and read little-endian numbers at set offsets of an area. A byte past the
 * span's end is dropped on writing and reads as zero.
 */
#include "core/image/byte_writer.hpp"

#include <algorithm>
#include <cstring>

namespace gw::update {

void ByteWriter::put_byte(std::size_t at, std::uint8_t b) {
    if (at < buffer_.size()) buffer_[at] = b;
}

void ByteWriter::bytes(std::span<const std::uint8_t> data) {
    // room is zero once the position is at or past the end, so after an overflow each further
    // append only moves the position.
    const std::size_t room = position_ < buffer_.size() ? buffer_.size() - position_ : 0;
    const std::size_t n = std::min(room, data.size());
    if (n) std::memcpy(buffer_.data() + position_, data.data(), n);
    // The position advances by the full length, not by n. A 10-byte append at 95 of a 100-byte
    // buffer copies 5 bytes and leaves the position at 105.
    position_ += data.size();
}

void ByteWriter::bytes(std::string_view data) {
    bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

void ByteWriter::zeros(std::size_t count) {
    const std::size_t room = position_ < buffer_.size() ? buffer_.size() - position_ : 0;
    const std::size_t n = std::min(room, count);
    if (n) std::memset(buffer_.data() + position_, 0, n);
    position_ += count;
}

void ByteWriter::pad_to(std::size_t position) {
    // Padding only moves forward; a target behind the position writes nothing.
    if (position > position_) zeros(position - position_);
}

void ByteWriter::patch_u32(std::size_t at, std::uint64_t v) {
    // Only the low four bytes of v are written, and higher bits are lost. A byte past the buffer
    // is skipped by put_byte.
    for (unsigned i = 0; i < 4; ++i)
        put_byte(at + i, static_cast<std::uint8_t>(v >> (8 * i)));
}

void put_le(std::span<std::uint8_t> area, std::size_t offset, unsigned width, std::uint64_t v) {
    for (unsigned i = 0; i < width; ++i)
        if (offset + i < area.size()) area[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t get_le(std::span<const std::uint8_t> area, std::size_t offset, unsigned width) {
    std::uint64_t v = 0;
    for (unsigned i = 0; i < width; ++i)
        if (offset + i < area.size()) v |= std::uint64_t(area[offset + i]) << (8 * i);
    return v;
}

} // namespace gw::update
