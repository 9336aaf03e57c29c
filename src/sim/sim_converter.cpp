/*
 * Simulates a converter and the M-Bus line behind it. handle() takes the analyzer-mode and
 * serial-parameter commands and, in analyzer mode, passes frames on to put_on_line(); relay()
 * passes frames there directly. put_on_line() parses the frame and finds the slaves it reaches
 * through addressed() and hears(). It updates each slave's SlaveState (position in its telegram
 * list, last FCB, selection) and collects their answers. line_answer() then turns no answer, one
 * answer or several answers into at most one reply, with an optional line delay. Slave state
 * persists between calls, so the order of requests decides which telegram comes next.
 */
#include "sim/sim_converter.hpp"

#include <cstdio>

#include "core/decoder/frame_check.hpp"
#include "core/scan/scan_frames.hpp"

namespace gw::sim {

namespace {

using scan::equals_text;

Bytes text_bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A parsed M-Bus frame. kind stays None for anything that is not a valid short or long frame, and
// then c, a and ci stay 0. data points into the caller's bytes and is valid only while they are.
struct Frame {
    enum Kind { None, Short, Long } kind = None;
    std::uint8_t c = 0;
    std::uint8_t a = 0;
    std::uint8_t ci = 0;
    std::span<const std::uint8_t> data;
};

// Accepts a short frame 10 C A CS 16 whose checksum is C+A modulo 256, or a long frame 68 L L 68 C
// A CI ... CS 16 with L equal to size minus 6 and a checksum over C through the last user byte.
// For L=3 the frame has 9 bytes and data is empty; a wrong length, stop byte or checksum yields
// None.
Frame parse_frame(std::span<const std::uint8_t> b) {
    Frame f;
    if (b.size() == 5 && b[0] == 0x10 && b[4] == 0x16 && static_cast<std::uint8_t>(b[1] + b[2]) == b[3]) {
        f.kind = Frame::Short;
        f.c = b[1];
        f.a = b[2];
    } else if (b.size() >= 9 && b[0] == 0x68 && b[3] == 0x68 && b[1] == b[2] && b[1] + 6u == b.size() &&
               b.back() == 0x16 && scan::frame_sum(b.subspan(4, b.size() - 6)) == b[b.size() - 2]) {
        f.kind = Frame::Long;
        f.c = b[4];
        f.a = b[5];
        f.ci = b[6];
        f.data = b.subspan(7, b.size() - 9);
    }
    return f;
}

bool is_snd_nke(const Frame& f) {
    return f.kind == Frame::Short && f.c == 0x40;
}
// Masking with 0xCF drops the FCB (0x20) and FCV (0x10) bits, so 0x5B and 0x7B both count: 0x7B &
// 0xCF = 0x4B.
bool is_req_ud2(const Frame& f) {
    return f.kind == Frame::Short && (f.c & 0xCF) == 0x4B;
}
// The same masking for SND_UD: 0x53 and 0x73 both reduce to 0x43.
bool is_snd_ud(const Frame& f) {
    return f.kind == Frame::Long && (f.c & 0xCF) == 0x43;
}

// Selection data: identification (BCD, least significant byte first), manufacturer, version, medium;
// 0xF nibbles and 0xFF bytes are wildcards.
bool matches(std::span<const std::uint8_t> mask, const Bytes& telegram, std::uint32_t identification) {
    // Eight bytes are needed: four of identification, then manufacturer (two), version and medium.
    if (mask.size() < 8) return false;
    // Each identification byte is compared nibble by nibble, so a mask byte 0x1F matches any id
    // byte whose high nibble is 1.
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t m = mask[i];
        const auto id = static_cast<std::uint8_t>(identification >> (8 * i));
        if ((m & 0x0F) != 0x0F && (m & 0x0F) != (id & 0x0F)) return false;
        if ((m & 0xF0) != 0xF0 && (m & 0xF0) != (id & 0xF0)) return false;
    }
    // Manufacturer, version and medium are read at bytes 11 to 14 of a long-frame header, which is
    // present only when CI at byte 6 is 0x72 or 0x76. Without that header, only a mask with all
    // four as wildcards selects the slave.
    const bool has_header = telegram.size() > 14 && (telegram[6] == 0x72 || telegram[6] == 0x76);
    if (!has_header) return mask[4] == 0xFF && mask[5] == 0xFF && mask[6] == 0xFF && mask[7] == 0xFF;
    // Manufacturer (two bytes), version, medium: each byte on its own.
    for (int i = 4; i < 8; ++i)
        if (mask[i] != 0xFF && mask[i] != telegram[7 + i]) return false;
    return true;
}

std::string hex2(unsigned v) {
    char s[3];
    std::snprintf(s, sizeof s, "%02X", v & 0xFF);
    return s;
}

// Prints the identification in hex, so BCD digits come out as the decimal number they encode:
// 0x12345678 prints as 12345678.
std::string ident_text(std::uint32_t id) {
    char s[9];
    std::snprintf(s, sizeof s, "%08X", static_cast<unsigned>(id));
    return s;
}

// A single acknowledgement byte with no delay; line_answer() adds the timing later.
SimReply e5(std::string what) {
    return {{0xE5}, 0, false, std::move(what)};
}

} // namespace

// Two 0xE5 answers give E5 F5, because the second answer's first byte gets bit 0x10 flipped. An
// empty answer adds no bytes and so gets no flipped bit.
Bytes collision_bytes(const std::vector<SimReply>& answers) {
    // The answers one after the other, each after the first with a bit flipped: never a single 0xE5,
    // never "NO_SLAVE", never a telegram that passes the frame check.
    Bytes out;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const std::size_t start = out.size();
        out.insert(out.end(), answers[i].bytes.begin(), answers[i].bytes.end());
        if (i > 0 && out.size() > start) out[start] ^= 0x10;
    }
    if (scan::is_valid_telegram(out)) out[out.size() - 2] ^= 0xFF;
    return out;
}

// There is one SlaveState per slave of the line, index for index, and every state_ access relies
// on that pairing.
SimConverter::SimConverter(LineDescription line, SimOptions options)
    : line_(std::move(line)), options_(options), state_(line_.slaves.size()) {}

// A slave baud of 0 hears the line at any rate; otherwise the slave hears it only at the rate last
// set through handle().
bool SimConverter::hears(std::size_t slave) const {
    return line_.slaves[slave].baud == 0 || line_.slaves[slave].baud == baud_;
}

// Address 254 reaches every slave that hears the line, and the selected address reaches each
// currently selected slave. Any other address reaches the slaves whose primary address equals it;
// several hits collide later.
std::vector<std::size_t> SimConverter::addressed(std::uint8_t a) const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < line_.slaves.size(); ++i) {
        if (!hears(i)) continue;
        const bool hit =
            a == 254 || (a == scan::address_selected ? state_[i].selected : line_.slaves[i].primary == a);
        if (hit) out.push_back(i);
    }
    return out;
}

// Restarts the telegram sequence and forgets the last FCB. The selection and the garbled flag stay
// as they are.
void SimConverter::reset(std::size_t slave) {
    state_[slave].next = 0;
    state_[slave].last_fcb.reset();
    state_[slave].sent_last = false;
}

// A meter that stops after its last telegram answers only a repeated request for it.
bool SimConverter::silent_now(std::size_t i, std::uint8_t c) const {
    // A request counts as repeated only with FCV set and an FCB equal to the last one seen. After
    // C=0x7B, a second 0x7B still gets the last telegram, while 0x5B or 0x4B gets silence.
    const SlaveState& s = state_[i];
    const bool repeated = (c & 0x10) && s.last_fcb && *s.last_fcb == static_cast<bool>(c & 0x20);
    return line_.slaves[i].silent_after_last && s.sent_last && !repeated;
}

// With three telegrams: 0x7B sends telegram 1 and remembers FCB 1, and 0x7B again resends telegram
// 1. 0x5B sends telegram 2, and the next toggle sends telegram 3, sets sent_last and wraps next to
// 0. Without FCV every request advances.
SimReply SimConverter::telegram_of(std::size_t i, std::uint8_t c) {
    SlaveState& s = state_[i];
    const SimSlave& slave = line_.slaves[i];
    const bool fcv = c & 0x10;
    const bool fcb = c & 0x20;
    // A repeated FCB asks for the last telegram again.
    if (!(fcv && s.last_fcb && *s.last_fcb == fcb)) {
        s.last_sent = s.next;
        s.next = (s.next + 1) % slave.telegrams.size();
        if (s.last_sent + 1 == slave.telegrams.size()) s.sent_last = true;
    }
    // The FCB is remembered only from requests that declare it valid.
    if (fcv) s.last_fcb = fcb;
    SimReply reply{slave.telegrams[s.last_sent], 0, false,
                   "telegram " + std::to_string(s.last_sent + 1) + "/" +
                       std::to_string(slave.telegrams.size()) + " of " + ident_text(slave.identification)};
    // garble_once counts telegrams from 1, and reset() never clears garbled, so the fault happens
    // once per SimConverter object.
    if (slave.garble_once == s.last_sent + 1 && !s.garbled) {
        s.garbled = true;
        reply.bytes[reply.bytes.size() / 2] ^= 0x01; // the checksum no longer holds
        reply.what += " (garbled)";
    }
    return reply;
}

std::vector<SimReply> SimConverter::line_answer(std::vector<SimReply> answers, std::size_t request_size,
                                                bool broadcast) {
    // Time on the line at 11 bits per byte: at 2400 baud a 5-byte REQ_UD2 takes 5*11000/2400 = 22
    // ms. A baud rate of 0 counts as 2400.
    const auto byte_ms = [this](std::size_t bytes) {
        return static_cast<std::uint32_t>(bytes * 11000 / (baud_ ? baud_ : 2400));
    };
    SimReply reply;
    if (answers.empty()) {
        if (options_.silent_no_slave) return {};
        reply = {text_bytes(scan::no_slave_reply), 0, false, broadcast ? "NO_SLAVE (broadcast)" : "NO_SLAVE"};
        // The converter gives up after the longest time a slave may take to start its answer.
        if (options_.line_timing)
            reply.delay_ms = byte_ms(request_size) + 330000 / (baud_ ? baud_ : 2400) + 50;
        return {reply};
    }
    // At most one datagram comes back: a single answer as it is, several answers as their
    // collision.
    if (answers.size() == 1) {
        reply = std::move(answers.front());
    } else {
        reply.bytes = collision_bytes(answers);
        reply.what = "collision of " + std::to_string(answers.size()) + " answers";
    }
    // Request and answer both count. A 5-byte request answered by 0xE5 gives 6*11000/2400 = 27,
    // plus 10, so 37 ms at 2400 baud.
    if (options_.line_timing) reply.delay_ms = byte_ms(request_size + reply.bytes.size()) + 10;
    return {reply};
}

std::vector<SimReply> SimConverter::handle(std::span<const std::uint8_t> request) {
    // The commands are recognised in any mode; only plain frames need analyzer mode.
    if (equals_text(request, scan::enable_analyzer_command)) {
        analyzer_ = true;
        return {{text_bytes(scan::analyzer_enabled_reply), 0, false, "analyzer mode enabled"}};
    }
    if (equals_text(request, scan::disable_analyzer_command)) {
        // Leaving analyzer mode drops every selection but keeps each slave's telegram position.
        analyzer_ = false;
        for (auto& s : state_)
            s.selected = false;
        return {{text_bytes(scan::analyzer_disabled_reply), 0, false, "analyzer mode disabled"}};
    }
    const auto& prefix = scan::serial_parameters_prefix;
    // The rate is read big-endian from bytes 11 to 14. Byte 16 holds a parity code that only
    // describe() reads.
    if (request.size() == 17 && equals_text(request.first(prefix.size()), prefix) && request[15] == ',') {
        baud_ = static_cast<std::uint32_t>(request[11]) << 24 |
                static_cast<std::uint32_t>(request[12]) << 16 | static_cast<std::uint32_t>(request[13]) << 8 |
                request[14];
        return {{text_bytes(scan::serial_parameters_reply), 0, false, "serial parameters set"}};
    }
    // Outside analyzer mode a frame gets no reply at all, not even NO_SLAVE.
    if (!analyzer_) return {};
    return put_on_line(request, true);
}

std::vector<SimReply> SimConverter::relay(std::span<const std::uint8_t> frame) {
    return put_on_line(frame, false);
}

std::vector<SimReply> SimConverter::put_on_line(std::span<const std::uint8_t> request, bool tell_no_answer) {
    const Frame f = parse_frame(request);
    const bool broadcast = f.a == scan::address_broadcast;
    std::vector<SimReply> answers;
    if (is_snd_nke(f)) {
        // A broadcast SND_NKE resets and deselects each slave that hears the line, but no answer
        // is collected.
        if (broadcast) {
            for (std::size_t i = 0; i < state_.size(); ++i) {
                if (!hears(i)) continue;
                reset(i);
                state_[i].selected = false;
            }
        } else {
            // Each slave reached answers 0xE5; when two are reached, line_answer() turns the pair
            // into a collision.
            for (std::size_t i : addressed(f.a)) {
                reset(i);
                // SND_NKE to the selected slave also ends its selection.
                if (f.a == scan::address_selected) state_[i].selected = false;
                answers.push_back(e5("0xE5 from " + ident_text(line_.slaves[i].identification)));
            }
        }
    } else if (is_req_ud2(f)) {
        // A REQ_UD2 to the broadcast address gets no answer. Mute slaves and slaves for which
        // silent_now() holds are skipped before telegram_of(), so their sequence does not advance.
        if (!broadcast)
            for (std::size_t i : addressed(f.a))
                if (!line_.slaves[i].mute && !silent_now(i, f.c)) answers.push_back(telegram_of(i, f.c));
    } else if (is_snd_ud(f) && f.ci == 0x52 && f.a == scan::address_selected) {
        // Selection is evaluated for every slave that hears the line, against its first telegram's
        // header. A slave that no longer matches loses its selection, and each match answers 0xE5,
        // so two matches collide.
        for (std::size_t i = 0; i < state_.size(); ++i) {
            if (!hears(i)) continue;
            const SimSlave& s = line_.slaves[i];
            const bool was_selected = state_[i].selected;
            state_[i].selected = matches(f.data, s.telegrams.front(), s.identification);
            if (!state_[i].selected) continue;
            // A meter newly selected starts again with its first telegram.
            if (!was_selected) reset(i);
            answers.push_back(e5("0xE5 from " + ident_text(s.identification)));
        }
    } else if (is_snd_ud(f)) {
        // A broadcast SND_UD gets no answer; with CI 0x50 (application reset) it still restarts
        // the sequence of each slave that hears the line.
        if (broadcast) {
            if (f.ci == 0x50)
                for (std::size_t i = 0; i < state_.size(); ++i)
                    if (hears(i)) reset(i);
        } else {
            // Any other SND_UD is acknowledged, including CI 0x52 sent to an address other than
            // the selected one; only CI 0x50 also resets the slave.
            for (std::size_t i : addressed(f.a)) {
                if (f.ci == 0x50) reset(i);
                answers.push_back(e5("0xE5 from " + ident_text(line_.slaves[i].identification)));
            }
        }
    }
    // Anything else (an unknown or broken frame) goes on the line and nobody answers.
    if (answers.empty() && !tell_no_answer) return {};
    return line_answer(std::move(answers), request.size(), broadcast);
}

// Reads only the given bytes and no state. The checks run in the same order as in handle():
// commands, then serial parameters, then frames.
std::string SimConverter::describe(std::span<const std::uint8_t> b) {
    if (equals_text(b, scan::enable_analyzer_command) || equals_text(b, scan::disable_analyzer_command))
        return std::string(b.begin(), b.end());
    const auto& prefix = scan::serial_parameters_prefix;
    if (b.size() == 17 && equals_text(b.first(prefix.size()), prefix)) {
        const std::uint32_t baud = static_cast<std::uint32_t>(b[11]) << 24 |
                                   static_cast<std::uint32_t>(b[12]) << 16 |
                                   static_cast<std::uint32_t>(b[13]) << 8 | b[14];
        // An unknown parity code is shown as ?.
        const auto parity = scan::parity_from_device_code(b[16]);
        return "serial parameters " + std::to_string(baud) + " baud, parity " +
               std::string(parity ? scan::parity_name(*parity) : "?");
    }
    const Frame f = parse_frame(b);
    const std::string a = " A=" + std::to_string(f.a);
    if (is_snd_nke(f)) return "SND_NKE" + a;
    if (is_req_ud2(f)) return "REQ_UD2 C=" + hex2(f.c) + a;
    if (is_snd_ud(f) && f.ci == 0x52 && f.data.size() >= 4) {
        std::string mask;
        // The identification is printed most significant byte first, the reverse of its order in
        // the frame: data 78 56 34 12 reads 12345678.
        for (int i = 3; i >= 0; --i)
            mask += hex2(f.data[i]);
        // Manufacturer, version and medium only when they are not all wildcards.
        if (f.data.size() >= 8 &&
            !(f.data[4] == 0xFF && f.data[5] == 0xFF && f.data[6] == 0xFF && f.data[7] == 0xFF))
            for (int i = 4; i < 8; ++i)
                mask += " " + hex2(f.data[i]);
        return "selection C=" + hex2(f.c) + " " + mask;
    }
    if (is_snd_ud(f) && f.ci == 0x50) return "application reset C=" + hex2(f.c) + a;
    // Any other valid frame lands here; bytes that fail parsing end as unknown datagram.
    if (f.kind != Frame::None) return "frame C=" + hex2(f.c) + a;
    return "unknown datagram";
}

} // namespace gw::sim
