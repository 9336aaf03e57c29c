#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/decoder/frame_check.hpp"
#include "core/scan/scan_capture.hpp"
#include "core/scan/scan_engine.hpp"
#include "sim/sim_converter.hpp"
#include "sim/virtual_transport.hpp"

namespace gw::test {

struct ScanOptions {
    bool secondary = false;
    std::int32_t baud = 2400;
    scan::Parity parity = scan::Parity::Even;
    bool app_reset = false;
    bool snd_nke = false;
    std::int32_t cut_after = 3;
    bool fix_c = false;
    std::uint8_t fix_c_value = 0;
    bool remote = false;
    std::int32_t app_reset_byte = -1;
    bool hex_digits = false;
};

// A reply of the converter, sent at once.
inline sim::SimReply reply(sim::Bytes bytes) {
    sim::SimReply r;
    r.bytes = std::move(bytes);
    return r;
}

// An engine on a virtual clock and a virtual transport: a whole scan runs in milliseconds, and every
// datagram sent and every notification is logged with its virtual time.
struct ScanRig {
    struct Note {
        std::uint64_t at;
        int kind;
        std::uint32_t value;
        int found;
        int type;
        bool operator==(const Note& o) const {
            return kind == o.kind && value == o.value && found == o.found && type == o.type;
        }
    };

    static constexpr scan::Endpoint converter{0x0A000005, 10000}; // 10.0.0.5
    static constexpr const char* converter_ip = "10.0.0.5";

    scan::VirtualClock clock;
    sim::VirtualTransport::Responder respond;
    sim::VirtualTransport transport{clock, converter,
                                    [this](std::span<const std::uint8_t> r) { return respond(r); }};
    scan::ScannedMeterList slaves;
    // Everything the engine exchanges passes through a capture on its way to the transport.
    scan::ScanCapture capture{clock};
    scan::CaptureTransport recorder{transport, capture};
    scan::ScanEngine engine{slaves, recorder, clock};
    std::vector<Note> notes;
    std::function<void(const Note&)> on_note; // called on each notification, after it is logged
    std::vector<std::uint32_t> collisions;

    explicit ScanRig(std::uint32_t start_tick = 1000) : clock(start_tick) {}

    bool start(const ScanOptions& o = {}) {
        scan::ScanRequest request;
        request.type = o.secondary ? scan::ScanType::Secondary : scan::ScanType::Primary;
        request.converter_address = converter_ip;
        request.baud = o.baud;
        request.parity = o.parity;
        request.application_reset = o.app_reset;
        if (o.app_reset_byte >= 0) request.reset_byte = static_cast<std::uint8_t>(o.app_reset_byte);
        request.snd_nke = o.snd_nke;
        request.cut_after = o.cut_after;
        request.fixed_c_field = o.fix_c;
        request.fixed_c_field_value = o.fix_c_value;
        request.remote = o.remote;
        request.hex_digits = o.hex_digits;
        scan::ScanListeners listeners;
        listeners.collision = [this](std::uint32_t id) { collisions.push_back(id); };
        listeners.progress = [this](const scan::ScanProgress& p) {
            notes.push_back(note(clock.elapsed(), p));
            if (on_note) on_note(notes.back());
        };
        return engine.start(request, capture.listening(std::move(listeners)));
    }

    // A notification as numbers: kind 1 started, 2 a slave polled or read, 3 finished; type 1 primary,
    // 2 secondary.
    static Note note(std::uint64_t at, const scan::ScanProgress& p) {
        return {at, static_cast<int>(p.event) + 1, p.value, p.found ? 1 : 0,
                p.scan_type == scan::ScanType::Secondary ? 2 : 1};
    }

    // Drives the engine's loop until the scan is over.
    void run() {
        for (long passes = 0; engine.scanning(); ++passes) {
            if (passes > 10'000'000) throw std::runtime_error("the scan does not end");
            engine.run_once();
        }
    }

    void scan(const ScanOptions& o = {}) {
        if (!start(o)) throw std::runtime_error("the scan did not start");
        run();
    }

    const std::vector<sim::VirtualTransport::Sent>& sent() const { return transport.sent(); }

    // The datagrams sent, each as text when it is a converter command, else as hex.
    std::vector<std::string> sent_text() const {
        std::vector<std::string> out;
        for (const auto& s : sent())
            out.push_back(sim::SimConverter::describe(s.bytes));
        return out;
    }
};

// A converter on a simulated line with these slaves, each with its telegrams (records in hex, the last
// telegram without DIF 0x1F, the others with it).
struct LineSlave {
    std::uint8_t primary;
    std::uint32_t identification;
    std::vector<std::string> records; // one entry per telegram
};

sim::LineDescription make_line(const std::vector<LineSlave>& slaves);

} // namespace gw::test
