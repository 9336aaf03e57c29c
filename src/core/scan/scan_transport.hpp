#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/common/result.hpp"

namespace gw::scan {

// An IPv4 address and port, both in host order.
struct Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;

    bool operator==(const Endpoint&) const = default;
};

// "a.b.c.d:port".
std::string endpoint_text(const Endpoint& e);

// One datagram taken from the transport. `length` is the datagram's true size, which may exceed the
// buffer it was copied into (the copy is then cut at the buffer's end).
struct Received {
    Endpoint from;
    std::size_t length = 0;
};

// The datagram socket the scan engine talks through. The engine alone calls it, on its own thread:
// it never waits inside the transport, it polls once per step.
class Transport {
public:
    virtual ~Transport() = default;

    // Binds to any local address on a port the system chooses. A failure gives the system's error.
    virtual Status open() = 0;
    virtual void close() = 0;

    // Sends one datagram. A failure gives the system's error.
    virtual Status send(const Endpoint& to, std::span<const std::uint8_t> bytes) = 0;

    // The oldest datagram not yet taken, copied into `buffer`; nothing when none is waiting.
    virtual std::optional<Received> receive(std::span<std::uint8_t> buffer) = 0;
};

} // namespace gw::scan
