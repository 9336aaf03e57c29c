#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/decoder/mbus_records.hpp"
#include "core/scan/scan_clock.hpp"
#include "core/scan/scan_frames.hpp"
#include "core/scan/scan_notice.hpp"
#include "core/scan/scan_progress.hpp"
#include "core/scan/scan_request.hpp"
#include "core/scan/scan_timing.hpp"
#include "core/scan/scan_transport.hpp"

namespace gw::scan {

// Whom the engine tells what happens, on its own thread. A listener that throws does not stop the scan.
struct ScanListeners {
    std::function<void(const ScanProgress&)> progress{};
    // The secondary scan found several meters answering one complete identification number (given as
    // the BCD number the meters send).
    std::function<void(std::uint32_t identification)> collision{};
    // The scan reached one of the limits of scan_limits.hpp.
    std::function<void(const ScanNotice&)> limit{};
    // A reply telegram the engine took from a meter, with the meter's index in the scan's list.
    std::function<void(std::size_t meter_index, std::span<const std::uint8_t> telegram)> telegram{};
    // The secondary scan sends a selection with this mask (digits A .. H, -1 a wildcard).
    std::function<void(const std::array<std::int32_t, 8>& mask)> selecting{};
};

// Datagrams the engine did not take as answers.
struct IgnoredDatagrams {
    std::uint64_t foreign = 0;  // not from the converter's address and port
    std::uint64_t oversize = 0; // longer than the answer buffer
    std::uint64_t late = 0;     // arrived after their wait had ended, or answered for another
                                // address or identification number than the one polled
};

// The M-Bus scan engine: a state machine that finds the slaves on the converter's M-Bus line and reads
// them into the list it was given. Each step returns at once (waiting for an answer is a state of its
// own), so that a scan can be stopped or aborted at any time. One thread (ScanThread, or a test) drives
// the steps; start, stop, abort and the properties may be called from another thread. The list may be
// read once scanning() has dropped.
class ScanEngine {
public:
    // -1 before the first scan, 1 the scan ran, 2 it failed: the converter did not confirm a command,
    // or a datagram could not be sent (transport_error() says why).
    enum Result : int { NotRun = -1, Ran = 1, Failed = 2 };

    ScanEngine(ScannedMeterList& slaves, Transport& transport, Clock& clock);
    ~ScanEngine();
    ScanEngine(const ScanEngine&) = delete;
    ScanEngine& operator=(const ScanEngine&) = delete;

    // False, changing nothing, while a scan runs.
    bool start(const ScanRequest& request, ScanListeners listeners = {});
    // Ends the scan between two slaves.
    void stop() { stop_requested_.store(true); }
    // Leaves analyzer mode at the next step, whatever the engine was doing.
    void abort() { abort_requested_.store(true); }

    bool scanning() const { return scanning_.load(std::memory_order_acquire); }
    Result result() const { return result_.load(); }
    // An abort asked for and not yet carried out.
    bool abort_requested() const { return abort_requested_.load(); }

    // One pass of the engine's loop: a step and the 40 ms pause while scanning, else the 10 ms pause.
    void run_once();
    // One step of the state machine.
    void step();

    // Read when scanning() has dropped.
    IgnoredDatagrams ignored() const { return ignored_; }
    // Why the scan could not talk to the converter (a bad address, no socket, a send the system
    // refused); else empty.
    const std::string& transport_error() const { return transport_error_; }
    // The limits the scan reached, in order.
    const std::vector<ScanNotice>& notices() const { return notices_; }

private:
    // What came of a REQ_UD2: NoAnswer after the time-out or the converter's "NO_SLAVE"; Invalid for an
    // answer that fails the frame check; ListFull when the scan keeps no further slave.
    enum class Telegram { Waiting, Next, Done, Invalid, NoAnswer, ListFull };
    enum class CommandReply { Waiting, Confirmed, Other, TimedOut };

    // Each returns false when the datagram could not be sent.
    bool send_command(std::string_view command);
    bool send_request(); // request_frame_
    bool send_bytes(std::span<const std::uint8_t> bytes);
    bool take_answer();
    bool wait_for_e5();
    bool timed_out() const;
    Telegram wait_telegram();
    Telegram read_telegram();
    bool from_polled_slave(std::span<const std::uint8_t> telegram) const;
    CommandReply wait_command_reply(std::string_view expected);
    void note_limit(ScanNotice notice);
    void notify(ScanProgress::Event event, std::uint32_t value, bool found, ScanType type);
    void notify_selected_slave(); // the slave being read in the secondary scan was found
    void notify_selecting();
    std::span<const std::uint8_t> answer() const { return {answer_.data(), answer_length_}; }
    std::uint8_t c_field_of_snd_ud() const;
    std::uint8_t c_field_of_request() const;
    std::int32_t reset_data_byte() const; // -1 for none

    void step_open();
    void select_digit(int level);
    void select_device(int level);
    void wait_selection(std::int32_t select_step);
    void descend_after_collision(std::int32_t select_step);
    bool selection_allowed();
    void report_collision();

    // Request flags and result, shared with the controlling thread.
    std::atomic<bool> scanning_{false};
    std::atomic<Result> result_{NotRun};
    std::atomic<bool> stop_requested_{false};
    std::atomic<bool> abort_requested_{false};

    ScanRequest request_;
    ScanListeners listeners_;
    std::int32_t extra_timeout_ms_ = 0;                  // of a remote scan, and the extra time-out asked for
    std::uint32_t primary_pause_ = primary_pause_ms;     // before each request, as paced
    std::uint32_t secondary_pause_ = secondary_pause_ms; // likewise

    // State.
    std::int32_t step_ = 0;
    std::array<std::uint8_t, answer_buffer_size> answer_{};
    std::size_t answer_length_ = 0;
    Frame request_frame_;
    std::int32_t timeout_ms_ = 0;
    std::uint32_t sent_at_ = 0;
    std::int32_t primary_address_ = -1;       // polled by the primary scan
    std::int32_t telegrams_read_ = 0;         // from the slave being read
    std::array<std::int32_t, 8> selection_{}; // digits A .. H of the selection mask, -1 wildcard
    std::int32_t slave_index_ = 0;            // in the list, of the slave being read
    std::int32_t resume_step_ = 0;            // where the search goes on once the selected slave is read
    std::int32_t close_attempts_ = 0;
    bool notify_finished_ = false; // at the end of the scan

    // Below a collision at the last digit: the rest of the selection mask.
    DeviceMask device_ = any_device;
    std::size_t device_search_from_ = 0;       // slaves in the list when that search began
    bool device_unresolved_ = false;           // meters the search could not tell apart
    std::optional<DeviceMask> device_retried_; // selected again after a garbled first telegram

    ScannedMeterList& slaves_;
    Transport& transport_;
    Clock& clock_;
    Endpoint converter_;
    bool socket_open_ = false;
    std::string transport_error_;
    bool send_failed_ = false;
    IgnoredDatagrams ignored_;
    std::vector<ScanNotice> notices_;
    std::uint32_t selections_ = 0;             // sent in this search by secondary address
    std::uint32_t reading_identification_ = 0; // of the slave being read, from its first telegram
    std::array<std::uint8_t, receive_buffer_size> receive_buffer_{};
};

} // namespace gw::scan
