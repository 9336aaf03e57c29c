/*
 * Provides non-blocking IPv4 UDP sockets with addresses in host order, and a UdpTransport that
 * binds to any address and a system-chosen port and receives without waiting. receive() skips
 * errors left over from earlier sends and marks a datagram too long for the buffer by a length
 * beyond the buffer's size. parse_ipv4 and is_loopback turn text and numbers into host-order
 * addresses and test them.
 */
#include "platform/udp_transport.hpp"

#include <cerrno>
#include <cstring>

#include "core/bacnet/ipv4.hpp"
#include "platform/native_socket.hpp"

namespace gw::platform {

namespace {

using namespace native_socket;

#ifdef _WIN32
// An ICMP "port unreachable" for an earlier send; says nothing about the next datagram.
bool is_stale_error(int err) {
    return err == WSAECONNRESET || err == WSAENETRESET;
}
bool is_truncated(int err) {
    return err == WSAEMSGSIZE;
}
#else
bool is_stale_error(int err) {
    return err == ECONNREFUSED;
}
bool is_truncated(int) {
    return false; // MSG_TRUNC reports the true length instead
}
#endif

} // namespace

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
    const Ipv4Check ip = check_ipv4(text);
    if (!ip.valid) return std::nullopt;
    return static_cast<std::uint32_t>(ip.octets[0]) << 24 | static_cast<std::uint32_t>(ip.octets[1]) << 16 |
           static_cast<std::uint32_t>(ip.octets[2]) << 8 | ip.octets[3];
}

bool is_loopback(std::uint32_t address) {
    return address >> 24 == 127;
}

UdpSocket::UdpSocket() : fd_(no_socket) {
#ifdef _WIN32
    static WinsockUser winsock;
#endif
}

UdpSocket::~UdpSocket() {
    close();
}

bool UdpSocket::is_open() const {
    return fd_ != no_socket;
}

void UdpSocket::close() {
    if (fd_ != no_socket) close_native(native(fd_));
    fd_ = no_socket;
}

Status UdpSocket::bind(std::uint32_t address, std::uint16_t port) {
    // Binding again closes the previous socket first; when binding fails the object stays closed.
    close();
    const Native s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
#ifdef _WIN32
    if (s == INVALID_SOCKET) return Status::failure("cannot open a UDP socket: " + error_text(last_error()));
    u_long non_blocking = 1;
    ioctlsocket(s, FIONBIO, &non_blocking);
#else
    if (s < 0) return Status::failure("cannot open a UDP socket: " + error_text(last_error()));
    ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) | O_NONBLOCK);
    ::fcntl(s, F_SETFD, FD_CLOEXEC);
#endif
    const sockaddr_in a = to_sockaddr(address, port);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        const int err = last_error();
        close_native(s);
        return Status::failure("cannot bind to " + scan::endpoint_text({address, port}) + ": " +
                               error_text(err));
    }
    fd_ = static_cast<std::intptr_t>(s);
    return {};
}

scan::Endpoint UdpSocket::local_endpoint() const {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    if (!is_open() || ::getsockname(native(fd_), reinterpret_cast<sockaddr*>(&a), &size) != 0) return {};
    return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
}

Status UdpSocket::send_to(const scan::Endpoint& to, std::span<const std::uint8_t> bytes) {
    if (!is_open()) return Status::failure("the socket is closed");
    const sockaddr_in a = to_sockaddr(to.address, to.port);
    const auto sent =
        ::sendto(native(fd_), reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
                 reinterpret_cast<const sockaddr*>(&a), sizeof a);
    if (sent < 0)
        return Status::failure("cannot send to " + scan::endpoint_text(to) + ": " + error_text(last_error()));
    return {};
}

std::optional<scan::Received> UdpSocket::receive(std::span<std::uint8_t> buffer, int timeout_ms) {
    if (!is_open()) return std::nullopt;
    // A zero time-out skips the poll and reads at once.
    if (timeout_ms != 0 && poll_native(native(fd_), timeout_ms) <= 0) return std::nullopt;
    for (;;) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
#ifdef _WIN32
        constexpr int flags = 0;
#else
        // A 1500-byte datagram read into a 1024-byte buffer returns 1500, so a length beyond the
        // buffer marks a cut datagram.
        constexpr int flags = MSG_TRUNC; // the return value is the datagram's true length
#endif
        const auto n =
            ::recvfrom(native(fd_), reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()),
                       flags, reinterpret_cast<sockaddr*>(&from), &size);
        scan::Received r;
        if (n < 0) {
            const int err = last_error();
            // A stale error concerns an earlier send, so reading is tried again for a datagram
            // that may be waiting.
            if (is_stale_error(err)) continue;
            if (!is_truncated(err))
                return std::nullopt;      // nothing waiting (or a fault: the same to the caller)
            // Windows tells of a cut datagram only by this error, so the length is set one past
            // the buffer.
            r.length = buffer.size() + 1; // longer than the buffer; its size is not told
        } else {
            r.length = static_cast<std::size_t>(n);
        }
        r.from = {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
        return r;
    }
}

Status UdpTransport::open() {
    // Address 0 and port 0: every interface, on a port the system chooses.
    return socket_.bind(0, 0);
}

void UdpTransport::close() {
    socket_.close();
}

Status UdpTransport::send(const scan::Endpoint& to, std::span<const std::uint8_t> bytes) {
    return socket_.send_to(to, bytes);
}

std::optional<scan::Received> UdpTransport::receive(std::span<std::uint8_t> buffer) {
    // A zero time-out: this never waits.
    return socket_.receive(buffer, 0);
}

} // namespace gw::platform
