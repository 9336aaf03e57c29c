#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "sim/sim_converter.hpp"

namespace gw::sim {

// Faults of the network and the line, each a share from 0 to 1 drawn from one seeded generator, so a
// run can be repeated.
struct FaultOptions {
    double loss = 0;             // a datagram (request or reply) is lost
    double garbage = 0;          // a reply arrives with one bit flipped
    double foreign = 0;          // another host sends a datagram just before a reply
    std::uint32_t delay_ms = 0;  // added to every reply
    std::uint32_t jitter_ms = 0; // up to this much more, at random
    std::uint64_t seed = 1;
};

class FaultInjector {
public:
    explicit FaultInjector(FaultOptions options) : options_(options), random_(options.seed) {}

    // Whether a request is lost before the converter sees it.
    bool lose_request() { return chance(options_.loss); }
    // The replies as they reach the PC: some lost, some garbled, delayed, a foreign datagram ahead.
    std::vector<SimReply> apply(std::vector<SimReply> replies);

    // What a foreign host sends: the valid telegram of a meter that is not on the line.
    static Bytes foreign_datagram();

private:
    bool chance(double share);

    FaultOptions options_;
    std::mt19937_64 random_;
};

} // namespace gw::sim
