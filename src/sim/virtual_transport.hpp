#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/scan/scan_clock.hpp"
#include "core/scan/scan_transport.hpp"
#include "sim/sim_converter.hpp"
#include "sim/sim_faults.hpp"

namespace gw::sim {

// The engine's transport in virtual time: every datagram sent goes to `respond`, and its replies
// become receivable when the virtual clock has passed their delay. Keeps a log of what was sent.
class VirtualTransport final : public scan::Transport {
public:
    using Responder = std::function<std::vector<SimReply>(std::span<const std::uint8_t>)>;

    struct Sent {
        std::uint64_t at = 0; // virtual ms since the clock was made
        Bytes bytes;
    };

    // Replies come from `converter` unless marked foreign.
    VirtualTransport(scan::VirtualClock& clock, scan::Endpoint converter, Responder respond);

    Status open() override;
    void close() override;
    Status send(const scan::Endpoint& to, std::span<const std::uint8_t> bytes) override;
    std::optional<scan::Received> receive(std::span<std::uint8_t> buffer) override;

    bool is_open() const { return open_; }
    const std::vector<Sent>& sent() const { return sent_; }
    void clear_log() { sent_.clear(); }

    // From the `n`-th send on (counted from 1), every send fails as on a network that went away;
    // 0 lets every send through.
    void fail_sends_from(std::size_t n) { fail_from_ = n; }
    std::size_t send_attempts() const { return attempts_; }

    // Where foreign datagrams come from: the converter's address, another port.
    static constexpr std::uint16_t foreign_port = 10001;

private:
    struct Pending {
        std::uint64_t due = 0;
        scan::Endpoint from;
        Bytes bytes;
    };

    scan::VirtualClock& clock_;
    scan::Endpoint converter_;
    Responder respond_;
    bool open_ = false;
    std::vector<Sent> sent_;
    std::vector<Pending> pending_; // in order of arrival
    std::size_t fail_from_ = 0;
    std::size_t attempts_ = 0;
};

// The converter as the transport's responder, with faults when given.
inline VirtualTransport::Responder converter_responder(SimConverter& converter,
                                                       FaultInjector* faults = nullptr) {
    return [&converter, faults](std::span<const std::uint8_t> request) -> std::vector<SimReply> {
        if (faults && faults->lose_request()) return {};
        auto replies = converter.handle(request);
        return faults ? faults->apply(std::move(replies)) : replies;
    };
}

} // namespace gw::sim
