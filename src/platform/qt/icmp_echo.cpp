/*
 * Makes an update::EchoClient that sends one ICMP echo request at a time and polls for its reply
 * without waiting. Each client checks the host with usable_address; send() issues the request, and
 * take_reply() gives the reply's payload size once it has come, or nothing meanwhile. Outside
 * Windows the request goes through an ICMP datagram socket, a raw socket or the ping program; on
 * Windows through the system's ICMP helper. make_icmp_echo() takes the first method that opens and
 * otherwise a client that refuses every request.
 */
#include "platform/qt/icmp_echo.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "core/bacnet/ipv4.hpp"

#ifdef _WIN32
// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on
#else
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace gw {

namespace {

using Address = std::array<std::uint8_t, 4>;

// Only a text that passes the system's IPv4 check reaches a socket or a program, and then only as the
// four numbers it stands for.
std::optional<Address> usable_address(const std::string& host, std::string& why) {
    // `why` is set only when the check fails; on success it is left untouched.
    const Ipv4Check check = check_ipv4(host);
    if (!check.valid) {
        why = "\"" + host + "\" is not an IPv4 address";
        return std::nullopt;
    }
    return check.octets;
}

std::string dotted(const Address& a) {
    return std::to_string(a[0]) + '.' + std::to_string(a[1]) + '.' + std::to_string(a[2]) + '.' +
           std::to_string(a[3]);
}

// Refuses every request: no method is available on this system.
class UnavailableEcho final : public update::EchoClient {
public:
    Status send(const std::string&, std::string_view) override {
        return Status::failure(
            "This system allows no ICMP echo requests (no ICMP socket and no ping program).");
    }
    std::optional<int> take_reply() override { return std::nullopt; }
};

#ifndef _WIN32

// Runs the ping program once per request, with an argument list and never through a shell.
class PingProgramEcho final : public update::EchoClient {
public:
    explicit PingProgramEcho(QString program) : program_(std::move(program)) {}
    ~PingProgramEcho() override { stop(); }

    // Asks for one request (-c 1) with numeric output (-n), a one-second wait (-W 1) and the
    // payload's size (-s).
    Status send(const std::string& host, std::string_view payload) override {
        std::string why;
        const auto address = usable_address(host, why);
        if (!address) return Status::failure(why);
        // Any earlier process is killed first, so only the latest request can report a reply.
        stop();
        process_ = std::make_unique<QProcess>();
        process_->setProgram(program_);
        process_->setArguments({QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"),
                                QStringLiteral("-W"), QStringLiteral("1"), QStringLiteral("-s"),
                                QString::number(payload.size()), QString::fromStdString(dotted(*address))});
        process_->setStandardOutputFile(QProcess::nullDevice());
        process_->setStandardErrorFile(QProcess::nullDevice());
        process_->start();
        // Only the start is waited for, up to 2 seconds; the reply is collected later by
        // take_reply.
        if (!process_->waitForStarted(2000)) {
            std::string err =
                "Cannot start \"" + program_.toStdString() + "\": " + process_->errorString().toStdString();
            process_.reset();
            return Status::failure(err);
        }
        // The output is discarded, so the size reported on a reply is the size requested, not one
        // read back.
        payload_size_ = static_cast<int>(payload.size());
        return {};
    }

    std::optional<int> take_reply() override {
        if (!process_) return std::nullopt;
        // A process still running gives nothing now and is checked again on the next call.
        if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(0)) return std::nullopt;
        // The program ends with status 0 exactly when a reply came.
        const bool replied = process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0;
        process_.reset();
        if (!replied) return std::nullopt;
        return payload_size_;
    }

private:
    void stop() {
        if (!process_) return;
        // The wait after kill lets the process end before its QProcess object is destroyed.
        process_->kill();
        process_->waitForFinished(1000);
        process_.reset();
    }

    QString program_;
    std::unique_ptr<QProcess> process_;
    int payload_size_ = 0;
};

// A name with a slash is a path and must be an executable file. Otherwise PATH is searched, then
// the usual system directories, which PATH may leave out. The result is empty when nothing is
// found.
QString find_ping_program(const std::string& program) {
    const QString name = QString::fromStdString(program);
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo file(name);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/bin"), QStringLiteral("/bin"),
                                                      QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

constexpr std::uint8_t EchoRequestType = 8;
constexpr std::uint8_t EchoReplyType = 0;
constexpr std::size_t HeaderSize = 8;
constexpr std::size_t ReceiveBufferSize = 1024;

// Adds the bytes as 16-bit big-endian words, folds each carry back into the low 16 bits and
// complements the result. For the bytes 08 00 00 00 the sum is 0x0800 and the checksum 0xF7FF.
std::uint16_t internet_checksum(const unsigned char* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += std::uint32_t(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (size & 1) sum += std::uint32_t(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// An ICMP socket, datagram or raw, that never blocks. A datagram socket gets its identifier and
// checksum from the kernel and receives only its own replies; a raw socket receives every ICMP packet
// with its IP header, so replies are matched by sender and identifier.
class SocketEcho final : public update::EchoClient {
public:
    // The socket is non-blocking and closed on exec. Null comes back when the system refuses that
    // socket type, for example for lack of permission.
    static std::unique_ptr<SocketEcho> open(bool raw) {
        const int fd =
            ::socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) return nullptr;
        return std::unique_ptr<SocketEcho>(new SocketEcho(fd, raw));
    }
    ~SocketEcho() override { ::close(fd_); }

    Status send(const std::string& host, std::string_view payload) override {
        std::string why;
        const auto address = usable_address(host, why);
        if (!address) return Status::failure(why);
        // peer_ is rebuilt on every send, so take_reply matches replies from the latest host only.
        std::memset(&peer_, 0, sizeof peer_);
        peer_.sin_family = AF_INET;
        std::memcpy(&peer_.sin_addr, address->data(), 4); // first octet first, as the network orders it

        // The code byte and the checksum bytes stay zero while the sum is taken. A 4-byte payload
        // gives a 12-byte packet.
        std::vector<unsigned char> packet(HeaderSize + payload.size());
        packet[0] = EchoRequestType;
        // The sequence number grows by one per request and wraps from 65535 to 0.
        ++sequence_;
        packet[4] = static_cast<unsigned char>(id_ >> 8);
        packet[5] = static_cast<unsigned char>(id_);
        packet[6] = static_cast<unsigned char>(sequence_ >> 8);
        packet[7] = static_cast<unsigned char>(sequence_);
        std::memcpy(packet.data() + HeaderSize, payload.data(), payload.size());
        const std::uint16_t sum = internet_checksum(packet.data(), packet.size());
        packet[2] = static_cast<unsigned char>(sum >> 8);
        packet[3] = static_cast<unsigned char>(sum);

        if (::sendto(fd_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&peer_),
                     sizeof peer_) < 0)
            return Status::failure("Cannot send an echo request to " + dotted(*address) + ": " +
                                   std::strerror(errno));
        // Set only after a successful send; before that, take_reply has no host to match and gives
        // nothing.
        has_peer_ = true;
        return {};
    }

    std::optional<int> take_reply() override {
        if (!has_peer_) return std::nullopt;
        unsigned char buffer[ReceiveBufferSize];
        // Datagrams that do not match are discarded, and reading goes on until one matches or none
        // are left.
        for (;;) {
            sockaddr_in from{};
            socklen_t from_size = sizeof from;
            const ssize_t n =
                ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
            if (n < 0) return std::nullopt; // nothing more now (or an ICMP error, which is no reply)
            if (from.sin_addr.s_addr != peer_.sin_addr.s_addr) continue;
            const unsigned char* icmp = buffer;
            std::size_t size = static_cast<std::size_t>(n);
            if (raw_) {
                // The low nibble of the first byte counts 32-bit words, so 0x45 gives a 20-byte
                // header; less than 20 cannot be an IPv4 header.
                const std::size_t ip_header = size > 0 ? std::size_t(buffer[0] & 0x0F) * 4 : 0;
                if (ip_header < 20 || size < ip_header) continue;
                icmp += ip_header;
                size -= ip_header;
            }
            if (size < HeaderSize || icmp[0] != EchoReplyType) continue;
            // A raw socket also sees replies meant for other programs, so the identifier must
            // match; the datagram socket gets only its own.
            if (raw_ && (icmp[4] << 8 | icmp[5]) != id_) continue;
            // The payload size is the reply's size less the 8-byte ICMP header, so a 64-byte reply
            // gives 56.
            return static_cast<int>(size - HeaderSize);
        }
    }

private:
    SocketEcho(int fd, bool raw) : fd_(fd), raw_(raw) {
        std::random_device rd;
        // A random identifier makes it unlikely that two programs on raw sockets take each other's
        // replies.
        id_ = static_cast<std::uint16_t>(rd());
    }

    int fd_;
    bool raw_;
    std::uint16_t id_ = 0;
    std::uint16_t sequence_ = 0;
    sockaddr_in peer_{};
    bool has_peer_ = false;
};

#else

// The system's ICMP helper, asked without waiting: the reply lands in the buffer and signals the event.
class WindowsEcho final : public update::EchoClient {
public:
    // Null when the system gives no ICMP handle.
    static std::unique_ptr<WindowsEcho> open() {
        HANDLE icmp = IcmpCreateFile();
        if (icmp == INVALID_HANDLE_VALUE) return nullptr;
        return std::unique_ptr<WindowsEcho>(new WindowsEcho(icmp));
    }
    ~WindowsEcho() override {
        IcmpCloseHandle(icmp_);
        CloseHandle(event_);
    }

    Status send(const std::string& host, std::string_view payload) override {
        std::string why;
        const auto address = usable_address(host, why);
        if (!address) return Status::failure(why);
        IPAddr destination;
        std::memcpy(&destination, address->data(), 4);
        // The event is manual-reset and stays signalled until reset, so it is cleared before each
        // request; take_reply then sees only this one's completion.
        ResetEvent(event_);
        // With an event given, the call returns at once and the reply is written into reply_
        // later; 400 is the time-out in milliseconds. ERROR_IO_PENDING means the request was
        // queued, not refused.
        const DWORD r = IcmpSendEcho2(icmp_, event_, nullptr, nullptr, destination,
                                      const_cast<char*>(payload.data()), static_cast<WORD>(payload.size()),
                                      nullptr, reply_.data(), static_cast<DWORD>(reply_.size()), 400);
        const DWORD err = r == 0 ? GetLastError() : ERROR_SUCCESS;
        if (r == 0 && err != ERROR_IO_PENDING)
            return Status::failure("Cannot send an echo request to " + dotted(*address) + ": error " +
                                   std::to_string(err));
        pending_ = true;
        return {};
    }

    std::optional<int> take_reply() override {
        // A zero wait only checks whether the event is signalled.
        if (!pending_ || WaitForSingleObject(event_, 0) != WAIT_OBJECT_0) return std::nullopt;
        pending_ = false;
        // The parse gives the number of replies; zero means none arrived, for example after the
        // time-out.
        if (IcmpParseReplies(reply_.data(), static_cast<DWORD>(reply_.size())) == 0) return std::nullopt;
        const auto* reply = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply_.data());
        if (reply->Status != IP_SUCCESS) return std::nullopt;
        return static_cast<int>(reply->DataSize);
    }

private:
    // The event is manual-reset and starts unsignalled.
    explicit WindowsEcho(HANDLE icmp) : icmp_(icmp), event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

    HANDLE icmp_;
    HANDLE event_;
    // Room for one reply record and up to 1024 payload bytes, with 8 bytes more.
    std::vector<unsigned char> reply_ = std::vector<unsigned char>(sizeof(ICMP_ECHO_REPLY) + 1024 + 8);
    bool pending_ = false;
};

#endif

} // namespace

// A method that is not built for this system falls to the default and gives null.
std::unique_ptr<update::EchoClient> make_icmp_echo(IcmpMethod method, const std::string& ping_program) {
    switch (method) {
#ifndef _WIN32
    case IcmpMethod::Datagram:
        return SocketEcho::open(false);
    case IcmpMethod::Raw:
        return SocketEcho::open(true);
    case IcmpMethod::PingProgram: {
        const QString program = find_ping_program(ping_program);
        if (program.isEmpty()) return nullptr;
        return std::make_unique<PingProgramEcho>(program);
    }
#else
    case IcmpMethod::WindowsHelper:
        return WindowsEcho::open();
#endif
    default:
        return nullptr;
    }
}

// The order is Datagram, Raw, the "ping" program, then WindowsHelper; on each system only its own
// methods can open.
std::unique_ptr<update::EchoClient> make_icmp_echo() {
    for (IcmpMethod m :
         {IcmpMethod::Datagram, IcmpMethod::Raw, IcmpMethod::PingProgram, IcmpMethod::WindowsHelper})
        if (auto client = make_icmp_echo(m)) return client;
    return std::make_unique<UnavailableEcho>();
}

} // namespace gw
