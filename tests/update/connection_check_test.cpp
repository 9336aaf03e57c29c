// The connection check's counting and timing, with a scripted echo client and a virtual clock.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/update/connection_check.hpp"
#include "core/update/device_address.hpp"

namespace {

using gw::update::ConnectionCheck;
using Result = ConnectionCheck::Result;

// Answers each request after `delay_ms` with `bytes`, or not at all when `bytes` is empty.
struct ScriptedEcho final : gw::update::EchoClient {
    // Gets the 1-based number of each request and gives the byte count of its reply; nullopt means
    // the request is never answered, which is also the default.
    std::function<std::optional<int>(int request)> reply_to = [](int) { return std::nullopt; };
    // Time from a send until its reply falls due. With 10 ms steps, a reply due at 155 is only
    // taken at the step that reaches 160.
    std::int64_t delay_ms = 5;
    // Virtual clock in milliseconds, shared with run(). send stamps requests with it and
    // take_reply compares due times against it.
    std::int64_t now = 0;
    // When set, every send fails with this message, and nothing is recorded or queued.
    std::optional<std::string> refusal;
    std::vector<std::string> hosts;
    std::vector<std::string> payloads;
    std::vector<std::int64_t> sent_at;
    std::deque<std::pair<std::int64_t, int>> pending; // due time, bytes

    gw::Status send(const std::string& host, std::string_view payload) override {
        if (refusal) return gw::Status::failure(*refusal);
        hosts.push_back(host);
        payloads.emplace_back(payload);
        sent_at.push_back(now);
        // The request number is the count after the push, so the first request is 1. Its reply, if
        // any, is queued to fall due at now plus delay_ms.
        if (auto bytes = reply_to(int(sent_at.size()))) pending.emplace_back(now + delay_ms, *bytes);
        return {};
    }
    std::optional<int> take_reply() override {
        // Only the front is checked. Because delay_ms is the same for every request, due times
        // never decrease along the queue, so replies come out in send order.
        if (pending.empty() || pending.front().first > now) return std::nullopt;
        int bytes = pending.front().second;
        pending.pop_front();
        return bytes;
    }
};

// Runs a check in 10 ms steps, as the window does; returns the time it ended.
std::int64_t run(ConnectionCheck& check, ScriptedEcho& echo, const std::string& host = "10.0.0.7") {
    // Resets the clock so that the request made by start is stamped 0.
    echo.now = 0;
    // A start that does not return Running, such as a refused address, ends here with time 0 and
    // no steps.
    if (check.start(host, 0) != Result::Running) return 0;
    while (check.running()) {
        echo.now += 10;
        // The clock moves before each step, so the first step sees 10 ms.
        check.step(echo.now);
    }
    return echo.now;
}

TEST(ConnectionCheck, AFirstReplyWithDataEndsTheCheckWithinItsFirstWait) {
    ScriptedEcho echo;
    echo.reply_to = [](int) { return 24; };
    echo.delay_ms = 150;
    ConnectionCheck check(echo);
    const auto ended = run(check, echo);
    EXPECT_EQ(check.result(), Result::Found);
    EXPECT_EQ(check.ping(), 1);
    // The second request goes out at 150, so its reply falls due at 300, before the first 400 ms
    // wait would have ended.
    EXPECT_LT(ended, 400);
    // The second request counts at once, since `ping` stays 1.
    EXPECT_EQ(echo.sent_at, (std::vector<std::int64_t>{0, 150}));
    EXPECT_EQ(echo.hosts[0], "10.0.0.7");
    EXPECT_EQ(echo.payloads[0], "abcdefghijklmnopqrstuvwa");
}

TEST(ConnectionCheck, NoReplyEndsAfterMoreThanTenSecondsWithARequestEvery400Ms) {
    ScriptedEcho echo;
    ConnectionCheck check(echo);
    const auto ended = run(check, echo);
    EXPECT_EQ(check.result(), Result::NotFound);
    EXPECT_EQ(check.ping(), 0);
    // Requests at 0, 400, and so on up to 10000 make 26. The check ends when the 400 ms wait after
    // the last one runs out, at 10400.
    EXPECT_EQ(ended, 10400);
    ASSERT_EQ(echo.sent_at.size(), 26u);
    for (std::size_t i = 0; i < echo.sent_at.size(); ++i)
        EXPECT_EQ(echo.sent_at[i], std::int64_t(i) * 400);
}

TEST(ConnectionCheck, RepliesWithoutDataAreNotFoundAndDoNotHurryTheRequests) {
    ScriptedEcho echo;
    echo.reply_to = [](int) { return 0; };
    echo.delay_ms = 100;
    ConnectionCheck check(echo);
    run(check, echo);
    EXPECT_EQ(check.result(), Result::NotFound);
    EXPECT_EQ(check.ping(), 2);
    // One request per reply: about a hundred in ten seconds, not a flood.
    EXPECT_LE(echo.sent_at.size(), 102u);
    // A gap of at least delay_ms between requests shows that a new request waits for the previous
    // reply instead of going out on every step.
    for (std::size_t i = 1; i < echo.sent_at.size(); ++i)
        EXPECT_GE(echo.sent_at[i] - echo.sent_at[i - 1], 100);
}

TEST(ConnectionCheck, AReplyWithDataAfterSilenceStillFindsTheDevice) {
    ScriptedEcho echo;
    echo.reply_to = [](int request) -> std::optional<int> {
        // Requests 1 to 4 go unanswered, request 5 gets an empty reply, and every later one gets
        // 24 bytes.
        if (request < 5) return std::nullopt;
        return request == 5 ? 0 : 24;
    };
    ConnectionCheck check(echo);
    const auto ended = run(check, echo);
    EXPECT_EQ(check.result(), Result::Found);
    EXPECT_EQ(echo.sent_at.size(), 7u); // four time-outs, one reply without data, then two counted at once
    // The four time-outs take 1600 ms. With the default 5 ms delay, the remaining three requests
    // all go out within a few steps after that.
    EXPECT_LT(ended, 5 * 400);
}

TEST(ConnectionCheck, AnAddressTheClientRefusesEndsAtOnce) {
    ScriptedEcho echo;
    echo.refusal = "\"300.1.1.1\" is not an IPv4 address";
    ConnectionCheck check(echo);
    // The client's refusal comes back from start itself, without any step being run.
    EXPECT_EQ(check.start("300.1.1.1", 0), Result::BadAddress);
    EXPECT_EQ(check.refusal(), *echo.refusal);
    EXPECT_FALSE(check.running());
}

TEST(ValidIp, AcceptsFourTrimmedNumbersFrom0To255) {
    using gw::update::Valid_IP;
    struct Case {
        const char* text;
        std::optional<gw::update::OctetTexts> octets;
    };
    // nullopt marks a rejected text. For an accepted text, each octet keeps its text as written,
    // with only the blanks around it removed.
    const Case cases[] = {
        {"192.168.2.205", gw::update::OctetTexts{"192", "168", "2", "205"}},
        {"  10 . 0 .0. 255 ", gw::update::OctetTexts{"10", "0", "0", "255"}},
        {"0x0A.$FF.0.1", gw::update::OctetTexts{"0x0A", "$FF", "0", "1"}}, // the system's integer reading
        {"192.168.2", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1.2.3.256", std::nullopt},
        {"1.2.-1.4", std::nullopt},
        {"1.2.x.4", std::nullopt},
        {"1..3.4", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Valid_IP(c.text), c.octets) << c.text;
    // join_octets puts dots between the texts and leaves each one unchanged, including an inner
    // blank.
    EXPECT_EQ(gw::update::join_octets({"1", " 2", "3", "4"}), "1. 2.3.4");
}

} // namespace
