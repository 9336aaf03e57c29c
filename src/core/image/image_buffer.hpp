#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace gw::update {

// A working buffer of fixed capacity and the length of its content. The length may exceed the capacity
// when a section did not fit: the bytes beyond were never written, and callers decide what that means.
struct ImageBuffer {
    explicit ImageBuffer(std::size_t capacity) : bytes(capacity, 0) {}

    std::vector<std::uint8_t> bytes;
    std::size_t length = 0;

    std::span<std::uint8_t> all() { return bytes; }
    std::span<const std::uint8_t> content() const { return {bytes.data(), std::min(length, bytes.size())}; }
    bool fits() const { return length <= bytes.size(); }
};

} // namespace gw::update
