#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/common/result.hpp"

namespace gw::update {

// An ICMP echo client. Requests are sent without waiting; replies are collected by polling, so the
// caller decides how long to wait and stays free to do other work meanwhile.
class EchoClient {
public:
    virtual ~EchoClient() = default;

    // Sends one echo request carrying `payload` to `host` (dotted IPv4 text). A failure says why it could
    // not: an address that is not a usable IPv4 address, or a request the system refused.
    virtual Status send(const std::string& host, std::string_view payload) = 0;

    // The received byte count of a reply from the host that has arrived since the last call, if any.
    virtual std::optional<int> take_reply() = 0;
};

} // namespace gw::update
