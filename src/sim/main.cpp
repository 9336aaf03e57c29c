// gatewright-sim: a converter in analyzer mode on UDP with a simulated M-Bus line behind it, for
// trying the scan without hardware. Binds to a loopback address unless told --any.
#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "core/common/paths.hpp"
#include "core/common/product.hpp"
#include "core/scan/scan_frames.hpp"
#include "platform/udp_transport.hpp"
#include "sim/line_description.hpp"
#include "sim/mbus_tcp_gateway.hpp"
#include "sim/sim_converter.hpp"
#include "sim/sim_faults.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using gw::sim::Bytes;

// Set by the signal handler and read by the main loop each time round. The loop's receive waits at
// most 200 ms, so a stop is seen within about that time.
std::atomic<bool> stop_requested{false};

// Given C linkage because it is installed with std::signal.
extern "C" void on_signal(int) {
    stop_requested.store(true);
}

// A reply waiting until its due time. foreign replies go out from the second socket; to is the
// requester's endpoint; what labels the reply in verbose logs.
struct Scheduled {
    Clock::time_point due;
    bool foreign = false;
    gw::scan::Endpoint to;
    Bytes bytes;
    std::string what;
};

// Returns 1 when the line description or a socket fails, 2 for a bad --bind, and 0 after a stop
// request.
int run(const std::string& line_file, const std::string& bind_text, bool any, bool verbose,
        const gw::sim::SimOptions& options, const gw::sim::FaultOptions& faults, int tcp_port) {
    const auto load = gw::sim::load_line(gw::utf8_path(line_file));
    if (load.failed()) {
        std::cerr << "gatewright-sim: " << load.message() << "\n";
        return 1;
    }

    std::string host = bind_text;
    std::uint16_t port = gw::scan::converter_port;
    if (const auto colon = bind_text.rfind(':'); colon != std::string::npos) {
        host = bind_text.substr(0, colon);
        const std::string p = bind_text.substr(colon + 1);
        char* end = nullptr;
        const long v = std::strtol(p.c_str(), &end, 10);
        if (p.empty() || *end || v < 1 || v > 65535) {
            std::cerr << "gatewright-sim: --bind \"" << bind_text << "\": the port must be 1 to 65535\n";
            return 2;
        }
        port = static_cast<std::uint16_t>(v);
    }
    const auto address = gw::platform::parse_ipv4(host);
    if (!address) {
        std::cerr << "gatewright-sim: --bind \"" << bind_text << "\" is not an IPv4 address\n";
        return 2;
    }
    // Listening on a non-loopback address needs --any.
    if (!gw::platform::is_loopback(*address) && !any) {
        std::cerr << "gatewright-sim: --bind " << host
                  << " is not a loopback address (127.x.x.x); add --any to listen on a network\n";
        return 2;
    }

    gw::platform::UdpSocket socket;
    if (const gw::Status bound = socket.bind(*address, port); bound.failed()) {
        std::cerr << "gatewright-sim: " << bound.message() << "\n";
        return 1;
    }
    // Foreign datagrams come from another port of the same host.
    gw::platform::UdpSocket foreign;
    // The second socket exists only when --foreign is above 0. Port 0 lets the system pick a free
    // port.
    if (faults.foreign > 0)
        if (const gw::Status bound = foreign.bind(*address, 0); bound.failed()) {
            std::cerr << "gatewright-sim: " << bound.message() << "\n";
            return 1;
        }

    gw::sim::SimConverter converter(load.value(), options);
    // Locked around each converter call, both in this loop and on the gateway's thread.
    std::mutex line; // the UDP converter and the TCP gateway share the line
    gw::sim::MbusTcpGateway gateway(converter, line, verbose);
    // With --mbus-tcp the gateway listens first and then serves on its own thread after start().
    if (tcp_port > 0) {
        if (const gw::Status listening = gateway.listen(*address, static_cast<std::uint16_t>(tcp_port));
            listening.failed()) {
            std::cerr << "gatewright-sim: " << listening.message() << "\n";
            return 1;
        }
        gateway.start();
    }
    gw::sim::FaultInjector injector(faults);
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);

    std::cout << "gatewright-sim: listening on " << gw::scan::endpoint_text(socket.local_endpoint())
              << " with " << converter.line().slaves.size() << " slave(s)" << std::endl;
    if (tcp_port > 0)
        std::cout << "gatewright-sim: M-Bus over TCP on " << gw::scan::endpoint_text(gateway.local_endpoint())
                  << std::endl;

    // Sized to receive_buffer_size.
    std::vector<std::uint8_t> buffer(gw::scan::receive_buffer_size);
    std::vector<Scheduled> queue;
    while (!stop_requested.load()) {
        // Send what is due, then wait for a request until the next reply is due (at most 200 ms, to
        // notice a stop request).
        const auto now = Clock::now();
        // erase returns the next element, so due replies are sent in queue order while later ones
        // stay queued. A failed send is logged only in verbose mode, and the reply is dropped
        // either way.
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            auto& from = it->foreign ? foreign : socket;
            if (verbose) std::cerr << "-> " << gw::sim::hex_text(it->bytes) << "  (" << it->what << ")\n";
            if (const gw::Status sent = from.send_to(it->to, it->bytes); sent.failed() && verbose)
                std::cerr << "   " << sent.message() << "\n";
            it = queue.erase(it);
        }
        // Waits until the earliest due reply, at most 200 ms. Overdue replies give a negative
        // wait, which is raised to 1 ms. Example: a reply due in 35 ms gives a 35 ms wait.
        int wait_ms = 200;
        for (const auto& s : queue)
            wait_ms = std::min<int>(
                wait_ms,
                static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(s.due - now).count()));
        const auto r = socket.receive(buffer, std::max(wait_ms, 1));
        // A timeout goes back round to send what has fallen due.
        if (!r) continue;
        // Copies at most the buffer's size, even if the reported length is larger.
        const Bytes request(buffer.begin(),
                            buffer.begin() + static_cast<long>(std::min(r->length, buffer.size())));
        if (verbose)
            std::cerr << "<- " << gw::sim::hex_text(request) << "  ("
                      << gw::sim::SimConverter::describe(request) << ", from "
                      << gw::scan::endpoint_text(r->from) << ")\n";
        // A lost request never reaches the converter, so the converter's state does not change.
        if (injector.lose_request()) {
            if (verbose) std::cerr << "   request lost\n";
            continue;
        }
        // Reply delays count from when the request arrived, not from when the converter finished.
        const auto received = Clock::now();
        std::vector<gw::sim::SimReply> replies;
        {
            std::lock_guard lock(line);
            replies = converter.handle(request);
        }
        // Each reply the injector returns is queued to go back to the sender at received plus its
        // delay_ms.
        for (auto& reply : injector.apply(std::move(replies)))
            queue.push_back({received + std::chrono::milliseconds(reply.delay_ms), reply.foreign, r->from,
                             std::move(reply.bytes), std::move(reply.what)});
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"gatewright-sim - a converter in analyzer mode with a simulated M-Bus line, on UDP"};
    // --version prints the program name with the product's version text.
    cli.set_version_flag("--version", "gatewright-sim " + std::string(gw::product::ProgramVersion));

    std::string line_file;
    // Default listening endpoint; run() replaces the port only when the text holds a colon.
    std::string bind = "127.0.0.1:10000";
    bool any = false;
    bool verbose = false;
    gw::sim::SimOptions options;
    gw::sim::FaultOptions faults;
    int tcp_port = 0;
    cli.add_option("LINE", line_file, "the line description (JSON)")->required();
    cli.add_option("--bind", bind, "address and port to listen on (default 127.0.0.1:10000)");
    cli.add_flag("--any", any, "allow an address that is not a loopback address");
    cli.add_flag("-v,--verbose", verbose, "log each request and reply on standard error");
    cli.add_flag("--silent", options.silent_no_slave, "stay silent instead of answering NO_SLAVE");
    cli.add_flag("--line-timing", options.line_timing, "delay replies by their time on the M-Bus line");
    // 0, the default, leaves the TCP gateway off; a given port must be 1 to 65535.
    cli.add_option(
           "--mbus-tcp", tcp_port,
           "also offer the line as a transparent M-Bus-over-TCP gateway on this port (raw M-Bus frames)")
        ->check(CLI::Range(1, 65535));
    // --loss, --garbage and --foreign are shares and must lie from 0 to 1.
    const auto share = CLI::Range(0.0, 1.0);
    cli.add_option("--loss", faults.loss, "share of datagrams lost (0 to 1)")->check(share);
    cli.add_option("--garbage", faults.garbage, "share of replies garbled (0 to 1)")->check(share);
    cli.add_option("--foreign", faults.foreign, "share of replies preceded by a datagram from another port")
        ->check(share);
    cli.add_option("--delay", faults.delay_ms, "milliseconds added to every reply");
    cli.add_option("--jitter", faults.jitter_ms, "up to this many milliseconds more, at random");
    cli.add_option("--seed", faults.seed, "seed of the fault generator");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        // Any other parse error prints its message and exits with 2.
        return 2;
    }
    return run(line_file, bind, any, verbose, options, faults, tcp_port);
}
