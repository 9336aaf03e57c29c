#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/common/result.hpp"
#include "core/scan/scan_transport.hpp"

namespace gw::platform {

// One TCP connection, on the system's sockets. Closed when the object goes.
class TcpStream {
public:
    TcpStream() = default;
    explicit TcpStream(std::intptr_t native) : fd_(native) {}
    ~TcpStream();
    TcpStream(TcpStream&& other) noexcept;
    TcpStream& operator=(TcpStream&& other) noexcept;
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    bool is_open() const;
    void close();
    scan::Endpoint peer() const;

    // The bytes that arrived, waiting up to `timeout_ms`: nothing when none came in time, 0 when the peer
    // closed the connection (or it failed).
    std::optional<std::size_t> read(std::span<std::uint8_t> buffer, int timeout_ms);
    Status write_all(std::span<const std::uint8_t> bytes);

private:
    std::intptr_t fd_ = -1;
};

// A listening TCP socket.
class TcpListener {
public:
    TcpListener();
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Listens on `address`:`port` (host order). A failure gives the system's error.
    Status listen(std::uint32_t address, std::uint16_t port);
    scan::Endpoint local_endpoint() const;
    // The next connection, waiting up to `timeout_ms`.
    std::optional<TcpStream> accept(int timeout_ms);

private:
    std::intptr_t fd_ = -1;
};

} // namespace gw::platform
