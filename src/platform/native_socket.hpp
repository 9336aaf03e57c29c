#pragma once

// The operating system's sockets as the platform's UDP and TCP classes use them: one spelling of the
// handle, its errors, closing and waiting, for POSIX and Winsock. Only for the platform's own .cpp files.

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace gw::platform::native_socket {

#ifdef _WIN32
using Native = SOCKET;
inline constexpr std::intptr_t no_socket = static_cast<std::intptr_t>(INVALID_SOCKET);

inline int last_error() {
    return WSAGetLastError();
}
inline std::string error_text(int err) {
    return "socket error " + std::to_string(err);
}
inline void close_native(Native s) {
    closesocket(s);
}
inline int poll_native(Native s, int timeout_ms) {
    WSAPOLLFD p{s, POLLRDNORM, 0};
    return WSAPoll(&p, 1, timeout_ms);
}
// Winsock is started once for the life of the program, by the first socket made.
struct WinsockUser {
    WinsockUser() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~WinsockUser() { WSACleanup(); }
};
#else
using Native = int;
inline constexpr std::intptr_t no_socket = -1;

inline int last_error() {
    return errno;
}
inline std::string error_text(int err) {
    return std::strerror(err);
}
inline void close_native(Native s) {
    ::close(s);
}
// Waits until the socket can be read; a signal does not cut the wait short.
inline int poll_native(Native s, int timeout_ms) {
    pollfd p{s, POLLIN, 0};
    int r;
    do
        r = ::poll(&p, 1, timeout_ms);
    while (r < 0 && errno == EINTR);
    return r;
}
#endif

inline Native native(std::intptr_t fd) {
    return static_cast<Native>(fd);
}

inline sockaddr_in to_sockaddr(std::uint32_t address, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    return a;
}

} // namespace gw::platform::native_socket
