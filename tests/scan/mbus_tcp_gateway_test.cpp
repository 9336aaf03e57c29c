// gatewright-sim --mbus-tcp: the simulated line as a transparent M-Bus-over-TCP gateway, and the
// splitting of a master's byte stream into frames.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/decoder/frame_check.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "core/scan/scan_frames.hpp"
#include "sim/mbus_stream.hpp"
#include "sim/sim_converter.hpp"
#include "support/sim_process.hpp"
#include "telegram_builder.hpp"

namespace gw {
namespace {

using test::hex;

TEST(MbusFrameSplitter, WholeFramesOutOfAStreamThatArrivesInPieces) {
    sim::MbusFrameSplitter s;
    const sim::Bytes selection = scan::selection(0x73, {1, 2, 3, 4, -1, -1, -1, -1});
    // Noise, a short frame, half a long frame.
    sim::Bytes stream = hex("00 FF 10 40 01 41 16");
    stream.insert(stream.end(), selection.begin(), selection.begin() + 6);
    s.feed(stream);
    EXPECT_EQ(s.next(), hex("10 40 01 41 16"));
    EXPECT_EQ(s.next(), std::nullopt);
    s.feed(std::span(selection).subspan(6));
    s.feed(hex("68 05 06 00 E5")); // a long frame's start whose lengths differ, then 0xE5
    EXPECT_EQ(s.next(), selection);
    EXPECT_EQ(s.next(), hex("E5"));
    EXPECT_EQ(s.next(), std::nullopt);
}

TEST(MbusFrameSplitter, TheLineRelayedAsItIsWithoutAnalyzerModeOrNoSlave) {
    sim::LineDescription line;
    sim::SimSlave meter;
    meter.primary = 7;
    meter.identification = 0x12345678;
    meter.telegrams.push_back(
        test::telegram("04 13 10 27 00 00", {.a_field = 7, .identification = 0x12345678}));
    line.slaves.push_back(meter);
    sim::SimConverter converter(line);
    ASSERT_FALSE(converter.analyzer_mode());
    const auto nke = converter.relay(scan::snd_nke(7));
    ASSERT_EQ(nke.size(), 1u);
    EXPECT_EQ(nke[0].bytes, hex("E5"));
    const auto telegram = converter.relay(scan::req_ud2(0x7B, 7));
    ASSERT_EQ(telegram.size(), 1u);
    EXPECT_TRUE(scan::is_valid_telegram(telegram[0].bytes));
    EXPECT_TRUE(converter.relay(scan::req_ud2(0x7B, 8)).empty());
}

// A master on the other end of the gateway.
struct Master {
    int fd = -1;
    explicit Master(const std::string& ip, std::uint16_t port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ADD_FAILURE() << "cannot connect";
    }
    ~Master() { ::close(fd); }
    void send(const sim::Bytes& b) const {
        ASSERT_EQ(::write(fd, b.data(), b.size()), static_cast<long>(b.size()));
    }
    // What arrives until the line stays quiet for `quiet_ms`.
    sim::Bytes answer(int quiet_ms = 400) const {
        sim::Bytes out;
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, quiet_ms) > 0) {
            std::uint8_t buffer[512];
            const auto n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            out.insert(out.end(), buffer, buffer + n);
        }
        return out;
    }
};

TEST(MbusTcpGateway, OtherMastersReadTheSimulatedLine) {
    test::SimProcess sim(GW_DEMO_LINE, {"--mbus-tcp", "10001"});
    Master master(sim.address(), 10001);
    master.send(scan::snd_nke(3));
    EXPECT_EQ(master.answer(), hex("E5"));
    // A request split over two writes.
    const sim::Bytes request = scan::req_ud2(0x7B, 3);
    master.send(sim::Bytes(request.begin(), request.begin() + 2));
    master.send(sim::Bytes(request.begin() + 2, request.end()));
    const sim::Bytes telegram = master.answer();
    ASSERT_TRUE(scan::is_valid_telegram(telegram)) << telegram.size();
    EXPECT_EQ(telegram[scan::offset_a_field], 3);
    EXPECT_EQ(sim::Bytes(telegram.begin() + 7, telegram.begin() + 11), hex("42 00 00 31"));
    // Nobody at address 99: silence, not "NO_SLAVE"; the selection of one meter by its number.
    master.send(scan::req_ud2(0x7B, 99));
    EXPECT_TRUE(master.answer().empty());
    master.send(scan::selection(0x73, {5, 0, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(master.answer(), hex("E5"));
}

} // namespace
} // namespace gw
