/*
 * Adds network and line faults to the converter's replies and draws every random decision from one
 * seeded generator. The same seed and the same sequence of requests therefore give the same
 * faults.
 */
#include "sim/sim_faults.hpp"

#include "core/decoder/frame_check.hpp"

namespace gw::sim {

// Shares of 0 or less and of 1 or more decide without a draw, so they leave the generator's
// sequence untouched.
bool FaultInjector::chance(double share) {
    if (share <= 0) return false;
    if (share >= 1) return true;
    return std::uniform_real_distribution<double>(0, 1)(random_) < share;
}

Bytes FaultInjector::foreign_datagram() {
    // Identification 99999999 at primary address 250: a volume record of 1 m3.
    const std::uint8_t user[] = {0x99, 0x99, 0x99, 0x99, 0xF2, 0x1E, 0x01, 0x07, 0x00,
                                 0x00, 0x00, 0x00, 0x0C, 0x13, 0x00, 0x10, 0x00, 0x00};
    return scan::make_long_frame(0x08, 250, 0x72, user);
}

std::vector<SimReply> FaultInjector::apply(std::vector<SimReply> replies) {
    std::vector<SimReply> out;
    for (SimReply& r : replies) {
        r.delay_ms += options_.delay_ms;
        if (options_.jitter_ms)
            r.delay_ms += std::uniform_int_distribution<std::uint32_t>(0, options_.jitter_ms)(random_);
        // The foreign datagram is added before the loss draw, so it still arrives when the reply
        // itself is lost.
        if (chance(options_.foreign))
            out.push_back({foreign_datagram(), r.delay_ms, true, "foreign datagram"});
        if (chance(options_.loss)) continue;
        if (chance(options_.garbage) && !r.bytes.empty()) {
            // One flipped bit: a line error the frame check always sees.
            const auto at = std::uniform_int_distribution<std::size_t>(0, r.bytes.size() - 1)(random_);
            r.bytes[at] ^= static_cast<std::uint8_t>(1u << std::uniform_int_distribution<int>(0, 7)(random_));
            r.what += " (garbled)";
        }
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace gw::sim
