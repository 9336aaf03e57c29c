/*
 * Simulates a UDP socket in virtual time. send() logs each datagram and, when it goes to the
 * converter's endpoint, queues the responder's replies ordered by due time. receive() hands out
 * the earliest queued reply once the virtual clock has reached its due time.
 */
#include "sim/virtual_transport.hpp"

#include <algorithm>
#include <cstring>

namespace gw::sim {

VirtualTransport::VirtualTransport(scan::VirtualClock& clock, scan::Endpoint converter, Responder respond)
    : clock_(clock), converter_(converter), respond_(std::move(respond)) {}

Status VirtualTransport::open() {
    open_ = true;
    return {};
}

void VirtualTransport::close() {
    open_ = false;
    pending_.clear();
}

Status VirtualTransport::send(const scan::Endpoint& to, std::span<const std::uint8_t> bytes) {
    if (!open_) return Status::failure("the socket is closed");
    // Only sends on an open socket are counted. With fail_from_ at 3, the third send and every
    // later one fail.
    if (++attempts_ >= fail_from_ && fail_from_ != 0)
        return Status::failure("cannot send to " + scan::endpoint_text(to) + ": Network is unreachable");
    const std::uint64_t now = clock_.elapsed();
    sent_.push_back({now, Bytes(bytes.begin(), bytes.end())});
    if (to != converter_) return {}; // nobody there
    for (SimReply& r : respond_(bytes)) {
        const scan::Endpoint from = r.foreign ? scan::Endpoint{converter_.address, foreign_port} : converter_;
        Pending p{now + r.delay_ms, from, std::move(r.bytes)};
        // Keep arrival order: after everything due no later than this one.
        auto at = std::upper_bound(pending_.begin(), pending_.end(), p.due,
                                   [](std::uint64_t due, const Pending& q) { return due < q.due; });
        pending_.insert(at, std::move(p));
    }
    return {};
}

std::optional<scan::Received> VirtualTransport::receive(std::span<std::uint8_t> buffer) {
    // A buffer shorter than the datagram gets a truncated copy, while the reported size is the
    // full size.
    if (!open_ || pending_.empty() || pending_.front().due > clock_.elapsed()) return std::nullopt;
    Pending p = std::move(pending_.front());
    pending_.erase(pending_.begin());
    std::memcpy(buffer.data(), p.bytes.data(), std::min(buffer.size(), p.bytes.size()));
    return scan::Received{p.from, p.bytes.size()};
}

} // namespace gw::sim
