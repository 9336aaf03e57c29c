/*
 * Collects bytes from a stream and hands out whole M-Bus frames one at a time, judging each
 * frame's length from its first byte. feed only appends bytes; next removes a frame once all of it
 * has arrived. The checksum is not checked here.
 */
#include "sim/mbus_stream.hpp"

namespace gw::sim {

void MbusFrameSplitter::feed(std::span<const std::uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

std::optional<Bytes> MbusFrameSplitter::next() {
    for (;;) {
        if (pending_.empty()) return std::nullopt;
        std::size_t size = 0;
        switch (pending_[0]) {
        case 0xE5:
            size = 1;
            break;
        case 0x10:
            size = 5;
            break;
        case 0x68:
            // A long frame's length is known only once its first four bytes are in.
            if (pending_.size() < 4) return std::nullopt;
            // L + 6 counts start, L, L, start, L bytes, checksum and stop: L = 3 gives 9 bytes. If
            // the two L bytes differ or the second 0x68 is missing, size stays 0 and the first
            // byte is dropped.
            if (pending_[1] == pending_[2] && pending_[3] == 0x68) size = pending_[1] + 6u;
            break;
        default:
            break;
        }
        if (size == 0) {
            pending_.erase(pending_.begin());
            continue;
        }
        // A frame not yet complete stays pending for the next feed.
        if (pending_.size() < size) return std::nullopt;
        Bytes frame(pending_.begin(), pending_.begin() + static_cast<long>(size));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(size));
        return frame;
    }
}

} // namespace gw::sim
