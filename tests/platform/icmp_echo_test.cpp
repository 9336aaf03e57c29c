// ICMP echo: each way of sending echo requests the machine allows answers a check of 127.0.0.1; only
// loopback is ever pinged, and the ping program's arguments are checked with a stand-in program.
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/qt/icmp_echo.hpp"
#include "support/temp_dir.hpp"
#include "core/update/connection_check.hpp"

namespace {

using gw::IcmpMethod;
using gw::update::ConnectionCheck;
using Result = ConnectionCheck::Result;

std::int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Result run_check(gw::update::EchoClient& client, const std::string& host) {
    ConnectionCheck check(client);
    check.start(host, now_ms());
    while (check.running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        check.step(now_ms());
    }
    return check.result();
}

class IcmpEchoMethod : public ::testing::TestWithParam<IcmpMethod> {};

TEST_P(IcmpEchoMethod, FindsLoopbackAndRefusesAddressesThatAreNotIpv4) {
    auto client = gw::make_icmp_echo(GetParam());
    if (!client) GTEST_SKIP() << "this machine does not allow this way of sending echo requests";
    EXPECT_EQ(run_check(*client, "127.0.0.1"), Result::Found);
    for (const char* bad : {"300.1.2.3", "127.0.0", "localhost", "127.0.0.1; reboot"}) {
        const gw::Status refused = client->send(bad, ConnectionCheck::Payload);
        ASSERT_TRUE(refused.failed()) << bad;
        EXPECT_NE(refused.message().find(bad), std::string::npos) << refused.message();
    }
}

INSTANTIATE_TEST_SUITE_P(Linux, IcmpEchoMethod,
                         ::testing::Values(IcmpMethod::Datagram, IcmpMethod::Raw, IcmpMethod::PingProgram),
                         [](const auto& info) {
                             switch (info.param) {
                             case IcmpMethod::Datagram:
                                 return "Datagram";
                             case IcmpMethod::Raw:
                                 return "Raw";
                             default:
                                 return "PingProgram";
                             }
                         });

TEST(IcmpEcho, TheBestAvailableMethodFindsLoopback) {
    auto client = gw::make_icmp_echo();
    EXPECT_EQ(run_check(*client, "127.0.0.1"), Result::Found);
}

// The ping program gets an argument list built from the checked address, and its exit status says
// whether a reply came.
TEST(IcmpEcho, ThePingProgramIsRunWithAnArgumentListAndItsStatusIsTheReply) {
    gw::test::TempDir dir;
    const auto program = dir / "fake-ping";
    const auto args = dir / "args.txt";
    const auto status = dir / "status.txt";
    gw::test::write_file(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + args.string() + "'\nexit $(cat '" +
                                      status.string() + "')\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    auto client = gw::make_icmp_echo(IcmpMethod::PingProgram, program.string());
    ASSERT_TRUE(client);
    auto reply_within = [&](int ms) -> std::optional<int> {
        for (int waited = 0; waited < ms; waited += 10) {
            if (auto r = client->take_reply()) return r;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    };

    gw::test::write_file(status, "0\n");
    ASSERT_TRUE(client->send("0x0A.0.0.7", ConnectionCheck::Payload).ok());
    EXPECT_EQ(reply_within(30000), 24); // a bound on a slow start, not a measure
    EXPECT_EQ(gw::test::read_file(args), "-n\n-c\n1\n-W\n1\n-s\n24\n10.0.0.7\n");

    gw::test::write_file(status, "1\n");
    ASSERT_TRUE(client->send("10.0.0.7", ConnectionCheck::Payload).ok());
    EXPECT_EQ(reply_within(500), std::nullopt);

    EXPECT_FALSE(gw::make_icmp_echo(IcmpMethod::PingProgram, (dir / "no-such-ping").string()));
}

} // namespace
