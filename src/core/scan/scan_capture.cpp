/*
 * Records what a scan exchanges. CaptureTransport wraps the engine's transport and hands each
 * datagram sent or received to ScanCapture. listening() wraps the telegram listener, so each
 * decoded telegram is filed by meter index.
 */
#include "core/scan/scan_capture.hpp"

#include <algorithm>

namespace gw::scan {

ScanCapture::ScanCapture(Clock& clock) : clock_(clock), start_(clock.tick_ms()) {}

void ScanCapture::datagram(bool sent, const Endpoint& peer, std::span<const std::uint8_t> bytes,
                           std::size_t length) {
    // The cap applies per datagram: one that would exceed it is only counted, yet a smaller one
    // after it may still be kept.
    if (kept_bytes_ + bytes.size() > max_datagram_bytes) {
        ++not_kept_;
        return;
    }
    kept_bytes_ += bytes.size();
    // Times are tick differences from start_, so unsigned subtraction keeps them right across the
    // counter's wrap.
    datagrams_.push_back({clock_.tick_ms() - start_, sent, peer, length, Frame(bytes.begin(), bytes.end())});
}

void ScanCapture::clear() {
    start_ = clock_.tick_ms();
    kept_bytes_ = 0;
    not_kept_ = 0;
    datagrams_.clear();
    // shrink_to_fit hands back the memory a large capture took.
    datagrams_.shrink_to_fit();
    telegrams_.clear();
    telegrams_.shrink_to_fit();
}

void ScanCapture::telegram(std::size_t meter_index, std::span<const std::uint8_t> telegram) {
    // Grows the list so a meter index seen for the first time has an entry.
    if (telegrams_.size() <= meter_index) telegrams_.resize(meter_index + 1);
    telegrams_[meter_index].emplace_back(telegram.begin(), telegram.end());
}

ScanListeners ScanCapture::listening(ScanListeners listeners) {
    auto next = std::move(listeners.telegram);
    // The lambda holds this capture, which must outlive the listeners handed to the engine.
    listeners.telegram = [this, next = std::move(next)](std::size_t meter, std::span<const std::uint8_t> t) {
        telegram(meter, t);
        if (next) next(meter, t);
    };
    return listeners;
}

Status CaptureTransport::send(const Endpoint& to, std::span<const std::uint8_t> bytes) {
    const Status sent = inner_.send(to, bytes);
    // A datagram the system refused never went out.
    if (sent.ok()) capture_.datagram(true, to, bytes, bytes.size());
    return sent;
}

std::optional<Received> CaptureTransport::receive(std::span<std::uint8_t> buffer) {
    auto r = inner_.receive(buffer);
    // Only the bytes the buffer took are kept, while length records the datagram's real size.
    if (r) capture_.datagram(false, r->from, buffer.first(std::min(r->length, buffer.size())), r->length);
    return r;
}

} // namespace gw::scan
