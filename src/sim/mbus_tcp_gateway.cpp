/*
 * Offers the simulated line over TCP on a thread of its own. The thread accepts one connection at
 * a time, splits the incoming bytes into frames, relays each frame to the converter while holding
 * the shared line mutex, and writes the replies back after their delays. Accepts and reads both
 * time out after poll_ms, so stop is noticed between them. stop sets the flag and joins the
 * thread.
 */
#include "sim/mbus_tcp_gateway.hpp"

#include <chrono>
#include <iostream>
#include <vector>

#include "sim/mbus_stream.hpp"

namespace gw::sim {

namespace {
constexpr int poll_ms = 200; // how soon a stop request is noticed
}

void MbusTcpGateway::start() {
    // Clears the flag so the gateway can start again after a stop.
    stop_requested_.store(false);
    thread_ = std::thread([this] { serve(); });
}

void MbusTcpGateway::stop() {
    stop_requested_.store(true);
    if (thread_.joinable()) thread_.join();
}

void MbusTcpGateway::serve() {
    while (!stop_requested_.load()) {
        auto connection = listener_.accept(poll_ms);
        if (!connection) continue;
        if (verbose_) std::cerr << "tcp: " << scan::endpoint_text(connection->peer()) << " connected\n";
        // Blocks until this connection ends; meanwhile other clients wait to be accepted.
        serve_connection(*connection);
        if (verbose_) std::cerr << "tcp: connection closed\n";
    }
}

void MbusTcpGateway::serve_connection(platform::TcpStream& connection) {
    MbusFrameSplitter frames;
    std::vector<std::uint8_t> buffer(1024);
    while (!stop_requested_.load()) {
        const auto n = connection.read(buffer, poll_ms);
        // An empty result is a timeout. A read of 0 bytes means the peer closed the connection.
        if (!n) continue;
        if (*n == 0) return;
        frames.feed(std::span(buffer).first(*n));
        while (auto frame = frames.next()) {
            std::vector<SimReply> replies;
            {
                std::lock_guard lock(line_);
                // Uses relay, unlike the UDP path in main, which uses handle.
                replies = converter_.relay(*frame);
            }
            if (verbose_)
                std::cerr << "tcp <- " << hex_text(*frame) << "  (" << SimConverter::describe(*frame)
                          << ")\n";
            for (const SimReply& reply : replies) {
                // Sleeps on the serving thread, which holds back later frames; a stop is not
                // noticed during the sleep.
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.delay_ms));
                if (verbose_) std::cerr << "tcp -> " << hex_text(reply.bytes) << "  (" << reply.what << ")\n";
                // A failed write ends the connection.
                if (connection.write_all(reply.bytes).failed()) return;
            }
        }
    }
}

} // namespace gw::sim
