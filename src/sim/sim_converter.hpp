#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/line_description.hpp"

namespace gw::sim {

// One datagram the converter sends back, `delay_ms` after the request.
struct SimReply {
    Bytes bytes;
    std::uint32_t delay_ms = 0;
    bool foreign = false; // sent by another host than the converter (a fault)
    std::string what;     // for the log
};

struct SimOptions {
    bool silent_no_slave = false; // stay silent instead of answering "NO_SLAVE" when nothing answers
    bool line_timing = false;     // delay replies by the time they take on the M-Bus line
};

// The converter in analyzer mode and the M-Bus line behind it. It answers the three analyzer-mode
// commands; in analyzer mode it puts each M-Bus frame on the line and returns what the slaves answer:
// 0xE5 to SND_NKE, to an application reset and to a selection that picks exactly one slave, a
// telegram to REQ_UD2 (the next one when the FCB toggled, the same one again when it did not),
// garbled bytes when several slaves answer at once, and "NO_SLAVE" when none does. A mute slave never
// answers REQ_UD2; a slave may send one of its telegrams garbled the first time.
class SimConverter {
public:
    explicit SimConverter(LineDescription line, SimOptions options = {});

    std::vector<SimReply> handle(std::span<const std::uint8_t> request);
    // An M-Bus frame from a transparent gateway's master, put on the line as it is: what the meters
    // answer, and nothing when none does (no analyzer mode, no "NO_SLAVE").
    std::vector<SimReply> relay(std::span<const std::uint8_t> frame);

    bool analyzer_mode() const { return analyzer_; }
    std::uint32_t baudrate() const { return baud_; }
    const LineDescription& line() const { return line_; }

    // What a request is, for the log: "REQ_UD2 C=7B A=5", "selection 1234FFFF", a command's text.
    static std::string describe(std::span<const std::uint8_t> request);

private:
    struct SlaveState {
        std::size_t next = 0;      // telegram sent when the FCB toggles
        std::size_t last_sent = 0; // telegram repeated when it does not
        std::optional<bool> last_fcb;
        bool selected = false;
        bool garbled = false;   // the telegram to garble once has been sent
        bool sent_last = false; // its last telegram has been sent since the last reset
    };

    std::vector<SimReply> put_on_line(std::span<const std::uint8_t> request, bool tell_no_answer);
    std::vector<std::size_t> addressed(std::uint8_t a) const;
    bool hears(std::size_t slave) const; // the line runs at the slave's rate
    void reset(std::size_t slave);
    SimReply telegram_of(std::size_t slave, std::uint8_t c);
    bool silent_now(std::size_t slave, std::uint8_t c) const;
    std::vector<SimReply> line_answer(std::vector<SimReply> answers, std::size_t request_size,
                                      bool broadcast);

    LineDescription line_;
    SimOptions options_;
    std::vector<SlaveState> state_;
    bool analyzer_ = false;
    std::uint32_t baud_ = 2400;
};

// Several answers on the line at once: what the converter receives is none of them.
Bytes collision_bytes(const std::vector<SimReply>& answers);

} // namespace gw::sim
