#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/update/echo_client.hpp"

namespace gw::update {

// The connection check of the Ethernet update: echo requests until two successes or ten seconds.
//
// `ping` is 0 while no reply has come, 1 after a reply with data and 2 after one without. It is not reset
// between requests, so once a reply with data has come every further request counts as a success at
// once. A request waits for a reply or 400 ms; a success is counted when `ping` is 1 after the wait.
//
// The check is driven from outside: start() sends the first request, step() is called every few
// milliseconds with the current time, and reports when the check has ended.
class ConnectionCheck {
public:
    enum class Result { Running, Found, NotFound, BadAddress };

    static constexpr std::string_view Payload = "abcdefghijklmnopqrstuvwa";
    static constexpr std::int64_t RequestTimeoutMs = 400;
    static constexpr std::int64_t CheckTimeMs = 10000;
    static constexpr int SuccessesNeeded = 2;

    explicit ConnectionCheck(EchoClient& client) : client_(client) {}

    Result start(const std::string& host, std::int64_t now_ms);
    Result step(std::int64_t now_ms);
    // Abandons a running check; its result is not shown.
    void stop() { result_ = Result::NotFound; }

    Result result() const { return result_; }
    bool running() const { return result_ == Result::Running; }
    int ping() const { return ping_; }
    int requests() const { return requests_; }
    // Why the echo client refused the address, after BadAddress.
    const std::string& refusal() const { return refusal_; }

private:
    Result send_request(std::int64_t now_ms);

    EchoClient& client_;
    std::string host_;
    Result result_ = Result::NotFound;
    int ping_ = 0;
    int successes_ = 0;
    int requests_ = 0;
    bool replied_ = false; // a reply has come since the last request
    std::int64_t started_ms_ = 0;
    std::int64_t request_ms_ = 0;
    std::string refusal_;
};

} // namespace gw::update
