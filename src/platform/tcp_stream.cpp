/*
 * Wraps IPv4 TCP sockets in a movable TcpStream and a TcpListener, with addresses and ports in
 * host order. The listener binds and listens; accept() polls, and each new connection becomes a
 * TcpStream that owns its handle and closes it when it goes. The stream reads with a time-out and
 * writes until every byte is sent. Native handles are kept as std::intptr_t, with no_socket
 * marking a closed one.
 */
#include "platform/tcp_stream.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#ifndef _WIN32
#include <netinet/tcp.h>
#endif

#include "platform/native_socket.hpp"

namespace gw::platform {

namespace {

using namespace native_socket;

#ifdef _WIN32
constexpr int no_signal = 0;
#else
constexpr int no_signal = MSG_NOSIGNAL; // a closed peer is an error, not SIGPIPE
#endif

} // namespace

TcpStream::~TcpStream() {
    close();
}

// The source is left holding no_socket, so only one object ever closes the handle.
TcpStream::TcpStream(TcpStream&& other) noexcept : fd_(std::exchange(other.fd_, no_socket)) {}

TcpStream& TcpStream::operator=(TcpStream&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, no_socket);
    }
    return *this;
}

bool TcpStream::is_open() const {
    return fd_ != no_socket;
}

void TcpStream::close() {
    if (fd_ != no_socket) close_native(native(fd_));
    fd_ = no_socket;
}

scan::Endpoint TcpStream::peer() const {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    // An empty endpoint comes back when the stream is closed or the lookup fails.
    if (!is_open() || ::getpeername(native(fd_), reinterpret_cast<sockaddr*>(&a), &size) != 0) return {};
    return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
}

std::optional<std::size_t> TcpStream::read(std::span<std::uint8_t> buffer, int timeout_ms) {
    // A closed stream reads as 0, the same as a peer that closed the connection.
    if (!is_open()) return 0;
    const int ready = poll_native(native(fd_), timeout_ms);
    // Zero from the poll means the time-out passed and gives nothing; a negative result is a
    // failure and gives 0.
    if (ready == 0) return std::nullopt;
    if (ready < 0) return 0;
    const auto n =
        ::recv(native(fd_), reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
    // recv gives 0 on an orderly close and a negative value on a failure; both come back as 0.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

Status TcpStream::write_all(std::span<const std::uint8_t> bytes) {
    // send may take only part of the bytes, so the span moves past what was sent and the loop goes
    // on.
    while (!bytes.empty()) {
        if (!is_open()) return Status::failure("the connection is closed");
        const auto n = ::send(native(fd_), reinterpret_cast<const char*>(bytes.data()),
                              static_cast<int>(bytes.size()), no_signal);
        if (n <= 0) return Status::failure("cannot send: " + error_text(last_error()));
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return {};
}

TcpListener::TcpListener() : fd_(no_socket) {
#ifdef _WIN32
    // One static WinsockUser is made by the first listener and shared by all later ones.
    static WinsockUser winsock;
#endif
}

TcpListener::~TcpListener() {
    if (fd_ != no_socket) close_native(native(fd_));
}

Status TcpListener::listen(std::uint32_t address, std::uint16_t port) {
    const Native s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
#ifdef _WIN32
    if (s == INVALID_SOCKET) return Status::failure("cannot open a TCP socket: " + error_text(last_error()));
#else
    if (s < 0) return Status::failure("cannot open a TCP socket: " + error_text(last_error()));
    ::fcntl(s, F_SETFD, FD_CLOEXEC);
    // SO_REUSEADDR lets the port be bound again while old connections on it still linger.
    const int reuse = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
#endif
    const sockaddr_in a = to_sockaddr(address, port);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 4) != 0) {
        const int err = last_error();
        // The error is read before close_native so the close cannot overwrite it.
        close_native(s);
        return Status::failure("cannot listen on TCP " + scan::endpoint_text({address, port}) + ": " +
                               error_text(err));
    }
    fd_ = static_cast<std::intptr_t>(s);
    return {};
}

scan::Endpoint TcpListener::local_endpoint() const {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    if (fd_ == no_socket || ::getsockname(native(fd_), reinterpret_cast<sockaddr*>(&a), &size) != 0)
        return {};
    return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
}

std::optional<TcpStream> TcpListener::accept(int timeout_ms) {
    // A poll that times out or fails gives nothing, the same as no connection.
    if (fd_ == no_socket || poll_native(native(fd_), timeout_ms) <= 0) return std::nullopt;
    const Native c = ::accept(native(fd_), nullptr, nullptr);
#ifdef _WIN32
    if (c == INVALID_SOCKET) return std::nullopt;
#else
    if (c < 0) return std::nullopt;
    ::fcntl(c, F_SETFD, FD_CLOEXEC);
#endif
    // Frames are small and answered one by one: send each at once.
    const int on = 1;
    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    return TcpStream(static_cast<std::intptr_t>(c));
}

} // namespace gw::platform
