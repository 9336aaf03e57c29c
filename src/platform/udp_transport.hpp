#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/scan/scan_transport.hpp"

namespace gw::platform {

// An IPv4 datagram socket on the system's socket API. It has no thread of its own and no event loop:
// whoever owns it polls it, so the engine's thread alone reads what arrives, the answer being
// complete before the engine sees it.
class UdpSocket {
public:
    UdpSocket();
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds to `address`:`port` (host order; 0 and 0 for any local address and a port the system
    // chooses). A failure gives the system's error.
    Status bind(std::uint32_t address, std::uint16_t port);
    void close();
    bool is_open() const;
    scan::Endpoint local_endpoint() const;

    Status send_to(const scan::Endpoint& to, std::span<const std::uint8_t> bytes);

    // The next datagram, waiting up to `timeout_ms` (0 not at all, -1 without limit). The copy into
    // `buffer` is cut at its end; `length` tells the datagram's true size.
    std::optional<scan::Received> receive(std::span<std::uint8_t> buffer, int timeout_ms);

private:
    std::intptr_t fd_;
};

// The scan engine's transport: any local address, a port the system chooses, every read into the
// engine's 8192-byte receive buffer, never waiting.
class UdpTransport final : public scan::Transport {
public:
    Status open() override;
    void close() override;
    Status send(const scan::Endpoint& to, std::span<const std::uint8_t> bytes) override;
    std::optional<scan::Received> receive(std::span<std::uint8_t> buffer) override;

private:
    UdpSocket socket_;
};

// Parses "a.b.c.d" into a host-order address.
std::optional<std::uint32_t> parse_ipv4(std::string_view text);
bool is_loopback(std::uint32_t address);

} // namespace gw::platform
