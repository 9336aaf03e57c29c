/*
 * Wraps another transport and passes every call through. A sent datagram equal to the
 * disable-analyzer command records its destination and clears any earlier confirmation. A later
 * reply from that endpoint matching the disabled reply sets the confirmation.
 */
#include "core/scan/analyzer_exit_watch.hpp"

#include <algorithm>

#include "core/scan/scan_frames.hpp"

namespace gw::scan {

namespace {

bool same_text(std::span<const std::uint8_t> bytes, std::string_view text) {
    return bytes.size() == text.size() &&
           std::equal(bytes.begin(), bytes.end(), text.begin(),
                      [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
}

} // namespace

Status AnalyzerExitWatch::send(const Endpoint& to, std::span<const std::uint8_t> bytes) {
    if (same_text(bytes, disable_analyzer_command)) {
        converter_ = to;
        // Cleared before asked_ is set, so exit_unconfirmed never pairs a new request with an old
        // confirmation.
        confirmed_.store(false);
        asked_.store(true);
    }
    return inner_.send(to, bytes);
}

std::optional<Received> AnalyzerExitWatch::receive(std::span<std::uint8_t> buffer) {
    std::optional<Received> r = inner_.receive(buffer);
    // A reported length beyond the buffer never counts as the reply.
    if (r && asked_.load() && r->from == converter_ && r->length <= buffer.size() &&
        same_text(buffer.first(r->length), analyzer_disabled_reply))
        confirmed_.store(true);
    return r;
}

} // namespace gw::scan
