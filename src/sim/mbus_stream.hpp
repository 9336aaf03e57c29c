#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "sim/line_description.hpp"

namespace gw::sim {

// Splits the bytes a master sends over a transparent M-Bus gateway into frames: the single character
// 0xE5, short frames (0x10, 5 bytes) and long frames (0x68 L L 0x68, L + 6 bytes). A byte that starts
// none of them is dropped, as a meter ignores line noise.
class MbusFrameSplitter {
public:
    void feed(std::span<const std::uint8_t> bytes);
    // The next whole frame, once all of it has arrived.
    std::optional<Bytes> next();

private:
    Bytes pending_;
};

} // namespace gw::sim
