#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/scan/scan_clock.hpp"
#include "core/scan/scan_engine.hpp"
#include "core/scan/scan_transport.hpp"

namespace gw::scan {

// One datagram exchanged with the converter (or received from anyone while the scan listened).
struct CapturedDatagram {
    std::uint32_t at_ms = 0; // since the capture began, by the engine's clock
    bool sent = false;       // to the converter; else received
    Endpoint peer;           // where it went or came from
    std::size_t length = 0;  // its true size; `bytes` holds at most what the receive buffer took
    Frame bytes;
};

// What a scan exchanged, kept to be written as a capture: every datagram with its time, and each meter's
// reply telegrams as the engine took them, by the meter's index in the scan's list. Filled on the
// engine's thread; read once the scan has ended.
class ScanCapture {
public:
    // Datagrams are kept up to this many bytes in all; further ones are only counted, so that a flood
    // of foreign datagrams cannot exhaust the memory.
    static constexpr std::size_t max_datagram_bytes = 32u << 20;

    explicit ScanCapture(Clock& clock);

    void datagram(bool sent, const Endpoint& peer, std::span<const std::uint8_t> bytes, std::size_t length);
    void telegram(std::size_t meter_index, std::span<const std::uint8_t> telegram);

    // Forgets what was kept, for the next scan; its times count from now. Not while a scan runs.
    void clear();

    // Listens to the engine's telegrams besides `listeners`.
    ScanListeners listening(ScanListeners listeners);

    const std::vector<CapturedDatagram>& datagrams() const { return datagrams_; }
    // The telegrams of each meter of the scan's list, in the order they were read.
    const std::vector<std::vector<Frame>>& telegrams() const { return telegrams_; }
    std::uint64_t datagrams_not_kept() const { return not_kept_; }

private:
    Clock& clock_;
    std::uint32_t start_;
    std::size_t kept_bytes_ = 0;
    std::uint64_t not_kept_ = 0;
    std::vector<CapturedDatagram> datagrams_;
    std::vector<std::vector<Frame>> telegrams_;
};

// A transport that records into a capture every datagram that passes through it.
class CaptureTransport final : public Transport {
public:
    CaptureTransport(Transport& inner, ScanCapture& capture) : inner_(inner), capture_(capture) {}

    Status open() override { return inner_.open(); }
    void close() override { inner_.close(); }
    Status send(const Endpoint& to, std::span<const std::uint8_t> bytes) override;
    std::optional<Received> receive(std::span<std::uint8_t> buffer) override;

private:
    Transport& inner_;
    ScanCapture& capture_;
};

} // namespace gw::scan
