#pragma once

#include <memory>
#include <string>

#include "core/update/echo_client.hpp"

namespace gw {

// How echo requests leave the machine. On Linux an unprivileged ICMP datagram socket needs the user's
// group in net.ipv4.ping_group_range, a raw socket needs CAP_NET_RAW, and the ping program brings its
// own privilege. Windows has one way, the system's ICMP helper.
enum class IcmpMethod { Datagram, Raw, PingProgram, WindowsHelper };

// The first method the system allows, in the order above. When none is available the client refuses
// every request with the reason.
std::unique_ptr<update::EchoClient> make_icmp_echo();

// One given method, or null when the system refuses it. `ping_program` is the program the PingProgram
// method runs (looked up in PATH when it has no directory).
std::unique_ptr<update::EchoClient> make_icmp_echo(IcmpMethod method,
                                                   const std::string& ping_program = "ping");

} // namespace gw
