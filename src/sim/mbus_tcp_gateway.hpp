#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/common/result.hpp"
#include "platform/tcp_stream.hpp"
#include "sim/sim_converter.hpp"

namespace gw::sim {

// The simulated line offered as a transparent M-Bus-over-TCP gateway, so that other M-Bus masters can
// read it: a master connects and sends raw M-Bus frames, and what the meters answer comes back raw on
// the connection (no analyzer-mode commands, no "NO_SLAVE": silence when nobody answers). The line is
// the one the UDP converter relays to, at the baud rate last set there (2400 until then); one
// connection is served at a time, further ones wait.
class MbusTcpGateway {
public:
    MbusTcpGateway(SimConverter& converter, std::mutex& line, bool verbose)
        : converter_(converter), line_(line), verbose_(verbose) {}
    ~MbusTcpGateway() { stop(); }
    MbusTcpGateway(const MbusTcpGateway&) = delete;
    MbusTcpGateway& operator=(const MbusTcpGateway&) = delete;

    Status listen(std::uint32_t address, std::uint16_t port) { return listener_.listen(address, port); }
    scan::Endpoint local_endpoint() const { return listener_.local_endpoint(); }

    // Serves connections on a thread of its own until stop().
    void start();
    void stop();

private:
    void serve();
    void serve_connection(platform::TcpStream& connection);

    SimConverter& converter_;
    std::mutex& line_;
    bool verbose_;
    platform::TcpListener listener_;
    std::atomic<bool> stop_requested_{false};
    std::thread thread_;
};

} // namespace gw::sim
