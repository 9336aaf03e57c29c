/*
 * Drives an M-Bus scan through the converter as a state machine that run_once() advances one step
 * at a time. Each scan opens the transport, switches the converter into analyzer mode and sets the
 * line's rate and parity. It then either polls primary addresses upward from 0 or walks secondary
 * selections digit by digit, narrowing to manufacturer, version and medium when several meters
 * share a number. Each send stamps sent_at_, and the wait steps measure timeout_ms_ from it. Every
 * ending reaches CloseEnd, which closes the transport, sends a due Finished notification and drops
 * scanning_.
 */
#include "core/scan/scan_engine.hpp"

#include <cstring>

#include "core/bacnet/ipv4.hpp"
#include "core/common/parse_int.hpp"
#include "core/decoder/frame_check.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "core/scan/scan_limits.hpp"
#include "core/scan/scan_timing.hpp"

namespace gw::scan {

namespace {

// The steps of the state machine.
enum : std::int32_t {
    // Values are grouped by phase: the common start near 0, primary 2..10, secondary from 100,
    // closing from 200 and serial parameters at 300. Only the two select ranges are computed from
    // a level.
    EnableAnalyzer = 0,
    WaitEnableAnalyzer = 1,
    PrimaryBroadcastNke = 2,
    PrimaryWaitBroadcastNke = 3,
    PrimaryNextAddress = 4,
    PrimaryAppReset = 5,
    PrimaryWaitAppReset = 6,
    PrimaryNke = 7,
    PrimaryWaitNke = 8,
    PrimaryRequest = 9,
    PrimaryWaitTelegram = 10,
    SecondaryStart = 100,
    SecondaryNkeSelected = 101,
    SecondaryWaitNkeSelected = 102,
    SecondaryAppReset = 103,
    SecondaryWaitAppReset = 104,
    SecondaryBroadcastNke = 105,
    SecondaryWaitBroadcastNke = 106,
    SecondaryAllWildcards = 107,
    SecondarySelectA = 108, // 108 + 2 * level selects, 109 + 2 * level waits, levels A (0) .. H (7)
    SecondaryWaitH = 123,
    SecondaryRequest = 124,
    SecondaryWaitTelegram = 125,
    SecondarySelectDevice = 130, // 130 + 2 * level selects, 131 + 2 * level waits, bytes 0 .. 3 of DeviceMask
    SecondaryWaitDeviceLast = 137,
    CloseStart = 200,
    CloseAttempt = 201,
    CloseWait = 202,
    CloseEnd = 203,
    // Run right after the analyzer is enabled and before either scan starts, despite its number.
    SerialParameters = 300,
    WaitSerialParameters = 301,
};

// Index of the last of the eight selection digits, A (0) to H (7).
constexpr int lowest_level = 7;

// select_state(3) is 114 and its wait 115; level 7 gives 122 and 123, the end of the range step()
// decodes.
constexpr std::int32_t select_state(int level) {
    return SecondarySelectA + 2 * level;
}

// device_select_state(3), the medium byte, is 136 and its wait 137.
constexpr std::int32_t device_select_state(int level) {
    return SecondarySelectDevice + 2 * level;
}

// Abort and a failed send leave these steps alone, so the close sequence is never restarted from
// within.
bool is_closing(std::int32_t step) {
    return step >= CloseStart && step <= CloseEnd;
}

std::uint32_t identification_value(const std::string& secondary_address) {
    // The address string is read as hex digits, so "12345678" gives 0x12345678; text that does not
    // parse gives 0.
    const auto v = parse_int_in("0x" + secondary_address, 0, 0xFFFFFFFF);
    return v ? static_cast<std::uint32_t>(*v) : 0;
}

// The identification number of a valid telegram as the meter sends it (BCD, read little-endian).
std::uint32_t telegram_identification(std::span<const std::uint8_t> t) {
    // BCD bytes 78 56 34 12 give 0x12345678, whose hex digits are the meter's number.
    const std::size_t i = offset_identification;
    return static_cast<std::uint32_t>(t[i]) | static_cast<std::uint32_t>(t[i + 1]) << 8 |
           static_cast<std::uint32_t>(t[i + 2]) << 16 | static_cast<std::uint32_t>(t[i + 3]) << 24;
}

} // namespace

ScanEngine::ScanEngine(ScannedMeterList& slaves, Transport& transport, Clock& clock)
    : slaves_(slaves), transport_(transport), clock_(clock) {}

ScanEngine::~ScanEngine() {
    if (socket_open_) transport_.close();
}

bool ScanEngine::start(const ScanRequest& request, ScanListeners listeners) {
    // A running scan keeps its request, and the caller gets false.
    if (scanning()) return false;
    request_ = request;
    // The time-outs divide by the baud rate.
    if (request_.baud <= 0) request_.baud = 2400;
    // Remote converters get remote_extra_ms on top of the pacing's own extra; the sum goes into
    // the short, long and command time-outs.
    extra_timeout_ms_ = (request_.remote ? remote_extra_ms : 0) + request_.pacing.extra_timeout_ms;
    primary_pause_ = request_pause(request_.pacing, primary_pause_ms);
    secondary_pause_ = request_pause(request_.pacing, secondary_pause_ms);
    listeners_ = std::move(listeners);
    // Per-scan state starts fresh, but the meter list is not cleared, so a scan adds to what
    // earlier scans found.
    transport_error_.clear();
    send_failed_ = false;
    ignored_ = {};
    notices_.clear();
    selections_ = 0;
    step_ = EnableAnalyzer;
    stop_requested_.store(false);
    abort_requested_.store(false);
    scanning_.store(true, std::memory_order_release);
    return true;
}

void ScanEngine::run_once() {
    // One step per call, then a fixed pause; an idle engine only sleeps.
    if (scanning()) {
        step();
        clock_.sleep_ms(step_pause_ms);
    } else {
        clock_.sleep_ms(idle_pause_ms);
    }
}

// --- Talking to the converter ---------------------------------------------------------------------

bool ScanEngine::send_command(std::string_view command) {
    // Commands are plain text sent as their bytes.
    return send_bytes({reinterpret_cast<const std::uint8_t*>(command.data()), command.size()});
}

bool ScanEngine::send_request() {
    return send_bytes(request_frame_);
}

bool ScanEngine::send_bytes(std::span<const std::uint8_t> bytes) {
    // Whatever is still waiting answered an earlier request.
    while (auto r = transport_.receive(receive_buffer_))
        ++ignored_.late;
    const Status sent = transport_.send(converter_, bytes);
    // Stamped even when the send failed; every wait's time-out counts from here.
    sent_at_ = clock_.tick_ms();
    if (sent.ok()) return true;
    // Only the first error is kept, and send_failed_ makes the next step() fail the scan.
    if (transport_error_.empty()) transport_error_ = sent.message();
    send_failed_ = true;
    return false;
}

// Takes the next datagram that came from the converter and fits the answer buffer.
bool ScanEngine::take_answer() {
    // Datagrams from other senders, or too large for answer_, are counted and skipped. The first
    // fitting one is copied, and the rest stay queued for the next call.
    while (auto r = transport_.receive(receive_buffer_)) {
        if (r->from != converter_) {
            ++ignored_.foreign;
            continue;
        }
        if (r->length > answer_.size()) {
            ++ignored_.oversize;
            continue;
        }
        std::memcpy(answer_.data(), receive_buffer_.data(), r->length);
        answer_length_ = r->length;
        return true;
    }
    return false;
}

// An acknowledgement ends the wait early; anything else leaves it to the time-out.
bool ScanEngine::wait_for_e5() {
    // Each answer that is not a single E5 is consumed and dropped.
    while (take_answer())
        if (is_single_e5(answer())) return true;
    return false;
}

bool ScanEngine::timed_out() const {
    // timeout_ms_ is set by the step that sent, so the same check serves short, long and command
    // waits.
    return scan::timed_out(clock_.tick_ms(), sent_at_, timeout_ms_);
}

// Waits for the polled slave's reply to REQ_UD2 and decodes it when it passes the frame check.
ScanEngine::Telegram ScanEngine::wait_telegram() {
    while (take_answer()) {
        const auto a = answer();
        // The converter's no-answer report ends the wait at once.
        if (is_no_answer(a)) return Telegram::NoAnswer;
        const bool valid = is_valid_telegram(a);
        if (is_single_e5(a) || (valid && !from_polled_slave(a))) {
            // An earlier request's answer, or another meter's: the polled slave may still answer.
            ++ignored_.late;
            continue;
        }
        // An invalid frame from the polled slave comes back as Invalid; when nothing was read yet,
        // the secondary scan takes that for a collision.
        return valid ? read_telegram() : Telegram::Invalid;
    }
    return timed_out() ? Telegram::NoAnswer : Telegram::Waiting;
}

// The primary scan's slave answers with its own address; a selected slave with an identification
// number that has the digits of the selection, and then with the same number again.
bool ScanEngine::from_polled_slave(std::span<const std::uint8_t> telegram) const {
    if (request_.type == ScanType::Primary) return telegram[offset_a_field] == primary_address_;
    const std::uint32_t id = telegram_identification(telegram);
    // The first telegram must match the selected digits and device bytes. Later ones must repeat
    // the number the first carried, so another meter's late reply is skipped.
    return telegrams_read_ == 0 ? matches_mask(id, selection_) && matches_device(telegram, device_)
                                : id == reading_identification_;
}

ScanEngine::Telegram ScanEngine::read_telegram() {
    const bool first = telegrams_read_ == 0;
    // The full list is checked only before a new meter, so one being read can still send its
    // remaining telegrams.
    if (first && slaves_.size() >= max_slaves_per_scan) {
        note_limit({ScanLimit::Slaves, max_slaves_per_scan, {}, 0});
        return Telegram::ListFull;
    }
    if (first) reading_identification_ = telegram_identification(answer());
    // The result names the list entry the telegram was filed under; later telegrams and the
    // notifications use that index.
    const TelegramResult r = decode_slave_telegram(slaves_, answer(), first, request_.decimal_separator);
    slave_index_ = static_cast<std::int32_t>(r.slave_index);
    ++telegrams_read_;
    if (listeners_.telegram) {
        try {
            listeners_.telegram(r.slave_index, answer());
        } catch (...) {
        }
    }
    // With cut_after 1, the meter ends after its first telegram even if it announces more.
    bool done = r.last_telegram || telegrams_read_ >= request_.cut_after;

    ScannedMeter& slave = slaves_[r.slave_index];
    // Values beyond the limit are cut off and the meter ends; the telegram limit is checked only
    // when the meter has not already ended.
    if (slave.values.size() > max_variables_per_slave) {
        slave.values.erase(slave.values.begin() + max_variables_per_slave, slave.values.end());
        note_limit(
            {ScanLimit::Variables, max_variables_per_slave, slave.secondary_address, slave.primary_address});
        done = true;
    } else if (!done && static_cast<std::uint32_t>(telegrams_read_) >= max_telegrams_per_slave) {
        note_limit(
            {ScanLimit::Telegrams, max_telegrams_per_slave, slave.secondary_address, slave.primary_address});
        done = true;
    }
    return done ? Telegram::Done : Telegram::Next;
}

ScanEngine::CommandReply ScanEngine::wait_command_reply(std::string_view expected) {
    while (take_answer()) {
        if (equals_text(answer(), expected)) return CommandReply::Confirmed;
        // A meter's answer still on its way is not the converter's reply to the command.
        if (is_line_answer(answer())) {
            ++ignored_.late;
            continue;
        }
        return CommandReply::Other;
    }
    return timed_out() ? CommandReply::TimedOut : CommandReply::Waiting;
}

void ScanEngine::note_limit(ScanNotice notice) {
    // The listener hears the notice before it is stored in notices_, which MultiRateScan reads to
    // decide on the next rate.
    if (listeners_.limit) {
        try {
            listeners_.limit(notice);
        } catch (...) {
        }
    }
    notices_.push_back(std::move(notice));
}

void ScanEngine::notify(ScanProgress::Event event, std::uint32_t value, bool found, ScanType type) {
    if (!listeners_.progress) return;
    try {
        listeners_.progress({event, value, found, type});
    } catch (...) {
        // A failing listener must not stop the scan.
    }
}

std::uint8_t ScanEngine::c_field_of_snd_ud() const {
    return snd_ud_c_field(request_.fixed_c_field, request_.fixed_c_field_value);
}

std::uint8_t ScanEngine::c_field_of_request() const {
    return req_ud2_c_field(telegrams_read_, request_.fixed_c_field, request_.fixed_c_field_value);
}

std::int32_t ScanEngine::reset_data_byte() const {
    // -1 stands for no byte, as reset_byte gives it.
    return request_.reset_byte ? *request_.reset_byte : -1;
}

void ScanEngine::notify_selected_slave() {
    // A secondary meter is reported by its identification number as a hex value, the form
    // device_list_line prints back.
    notify(ScanProgress::Event::SlavePolled,
           identification_value(slaves_[static_cast<std::size_t>(slave_index_)].secondary_address), true,
           ScanType::Secondary);
}

void ScanEngine::notify_selecting() {
    if (!listeners_.selecting) return;
    try {
        listeners_.selecting(selection_);
    } catch (...) {
    }
}

// --- The state machine --------------------------------------------------------------------------

void ScanEngine::step_open() {
    // An address that is not IPv4 fails before the transport is opened. Either failure leaves
    // socket_open_ false, which EnableAnalyzer treats as a failed scan.
    const Ipv4Check ip = check_ipv4(request_.converter_address);
    if (!ip.valid) {
        transport_error_ = "\"" + request_.converter_address + "\" is not an IPv4 address";
    } else if (const Status opened = transport_.open(); opened.failed()) {
        transport_error_ = opened.message();
    } else {
        socket_open_ = true;
        converter_ = {static_cast<std::uint32_t>(ip.octets[0] << 24 | ip.octets[1] << 16 | ip.octets[2] << 8 |
                                                 ip.octets[3]),
                      converter_port};
    }
}

void ScanEngine::select_digit(int level) {
    // A stop is honoured before every selection, abandoning the search in progress.
    if (stop_requested_.load()) {
        step_ = CloseStart;
        return;
    }
    // Digits run up from -1, the wildcard, and deeper digits go back to wildcard for each new
    // value.
    ++selection_[level];
    for (int lower = level + 1; lower <= lowest_level; ++lower)
        selection_[lower] = -1;
    // Past the last digit, the level returns to wildcard and the search climbs. In decimal, level
    // 2 at 9 becomes 10, is reset to -1, and level 1 takes its next digit; past level 0, the
    // search is complete.
    if (selection_[level] > (request_.hex_digits ? 0xE : 9)) {
        selection_[level] = -1;
        if (level == 0) {
            notify_finished_ = true;
            step_ = CloseStart;
        } else {
            step_ = select_state(level - 1);
        }
        return;
    }
    // At the selection limit, selection_allowed has already moved the step to CloseStart.
    if (!selection_allowed()) return;
    notify_selecting();
    clock_.sleep_ms(secondary_pause_);
    request_frame_ = selection(c_field_of_snd_ud(), selection_);
    send_request();
    // The odd step after a select step waits for its answer.
    step_ = select_state(level) + 1;
}

// The search below a complete identification number that several meters answer: manufacturer, version
// and medium, one byte after the other, each from 0 to 0xFE.
void ScanEngine::select_device(int level) {
    if (stop_requested_.load()) {
        step_ = CloseStart;
        return;
    }
    // Bytes run from -1 (the wildcard) through 0..0xFE, and deeper bytes reset to wildcard.
    ++device_[level];
    for (int lower = level + 1; lower <= last_device_level; ++lower)
        device_[lower] = -1;
    if (device_[level] > last_device_byte) {
        device_[level] = -1;
        if (level > 0) {
            step_ = device_select_state(level - 1);
            return;
        }
        // Back at the manufacturer byte with every value tried, the meters are reported as
        // colliding if some mask matched all bytes alike or no meter was added since the byte
        // search began. The digit search then goes on with the next value of the last digit.
        if (device_unresolved_ || slaves_.size() == device_search_from_) report_collision();
        step_ = select_state(lowest_level);
        return;
    }
    if (!selection_allowed()) return;
    notify_selecting();
    clock_.sleep_ms(secondary_pause_);
    request_frame_ = selection(c_field_of_snd_ud(), selection_, device_);
    send_request();
    step_ = device_select_state(level) + 1;
}

// Counts every selection sent since SecondaryAllWildcards. Past the limit for the digit kind, a
// notice is raised and the scan closes.
bool ScanEngine::selection_allowed() {
    const std::uint32_t limit =
        request_.hex_digits ? max_selections_per_hex_search : max_selections_per_search;
    if (selections_ < limit) {
        ++selections_;
        return true;
    }
    note_limit({ScanLimit::Selections, limit, {}, 0});
    step_ = CloseStart;
    return false;
}

// Several meters answer the same complete number and its search found no way to tell them apart.
void ScanEngine::report_collision() {
    if (!listeners_.collision) return;
    try {
        listeners_.collision(mask_identification(selection_));
    } catch (...) {
    }
}

void ScanEngine::descend_after_collision(std::int32_t select_step) {
    // Device levels below the medium go one byte deeper. At the medium there is nothing deeper, so
    // the same step moves on to the next medium value.
    if (select_step >= SecondarySelectDevice) {
        const int level = (select_step - SecondarySelectDevice) / 2;
        if (level < last_device_level) {
            step_ = device_select_state(level + 1);
        } else {
            device_unresolved_ = true; // alike in every byte a selection carries
            step_ = select_step;
        }
        return;
    }
    const int level = (select_step - SecondarySelectA) / 2;
    if (level < lowest_level) {
        step_ = select_state(level + 1); // its digit is a wildcard: the search starts at 0
        return;
    }
    // Several meters answer the same complete number: their manufacturer, version and medium may tell
    // them apart.
    device_ = any_device;
    // Remembered so select_device can tell whether the byte search added any meter.
    device_search_from_ = slaves_.size();
    device_unresolved_ = false;
    // No mask has been retried yet in this byte search.
    device_retried_.reset();
    step_ = device_select_state(0);
}

void ScanEngine::wait_selection(std::int32_t select_step) {
    while (take_answer()) {
        const auto a = answer();
        // One E5 means a single meter took the selection: its telegrams are read from the first,
        // then the search resumes at this select step.
        if (is_single_e5(a)) {
            resume_step_ = select_step;
            telegrams_read_ = 0;
            step_ = SecondaryRequest;
        } else if (is_no_answer(a)) {
            step_ = select_step;
        } else if (is_valid_telegram(a)) {
            // A meter's telegram that came late: a selection is never answered with one.
            ++ignored_.late;
            continue;
        } else {
            // Anything else, such as a garbled reply when several meters answered at once, narrows
            // the selection.
            descend_after_collision(select_step);
        }
        return;
    }
    // Silence is treated like the converter's no-answer.
    if (timed_out()) step_ = select_step;
}

void ScanEngine::step() {
    // Abort goes to the close sequence, or straight to its end when the transport never opened.
    if (abort_requested_.load() && !is_closing(step_)) step_ = socket_open_ ? CloseStart : CloseEnd;
    // A request that could not be sent was never answered: polling on would report every slave left
    // as missing. The scan fails.
    if (send_failed_ && !is_closing(step_)) {
        // A failed scan sends no Finished notification.
        result_.store(Failed);
        notify_finished_ = false;
        step_ = CloseStart;
    }

    // The short wait depends on the request's baud rate, which start() keeps above 0.
    const std::int32_t short_wait = short_timeout(request_.baud, extra_timeout_ms_);
    switch (step_) {
    case EnableAnalyzer:
        step_open();
        // With nothing to send the close command over, the scan finishes without it.
        if (!socket_open_) {
            result_.store(Failed);
            step_ = CloseEnd;
            break;
        }
        notify_finished_ = false;
        // The scan counts as Ran from here on, unless a later step records a failure.
        result_.store(Ran);
        timeout_ms_ = command_timeout(extra_timeout_ms_);
        send_command(enable_analyzer_command);
        step_ = WaitEnableAnalyzer;
        break;
    case WaitEnableAnalyzer:
        // Any reply other than the expected one fails the scan, as a time-out does.
        if (take_answer()) {
            if (equals_text(answer(), analyzer_enabled_reply)) {
                primary_address_ = -1;
                step_ = SerialParameters;
            } else {
                result_.store(Failed);
                step_ = CloseStart;
            }
        } else if (timed_out()) {
            result_.store(Failed);
            step_ = CloseStart;
        }
        break;
    case SerialParameters:
        result_.store(Ran);
        timeout_ms_ = command_timeout(extra_timeout_ms_);
        // The converter's line is set to the request's rate and parity before any meter is
        // addressed.
        request_frame_ = serial_parameters_command(request_.baud, request_.parity);
        send_request();
        step_ = WaitSerialParameters;
        break;
    case WaitSerialParameters:
        if (take_answer()) {
            if (equals_text(answer(), serial_parameters_reply)) {
                step_ = request_.type == ScanType::Primary ? PrimaryBroadcastNke : SecondaryStart;
            } else {
                result_.store(Failed);
                step_ = CloseStart;
            }
        } else if (timed_out()) {
            result_.store(Failed);
            step_ = CloseStart;
        }
        break;

    // Primary scan.
    case PrimaryBroadcastNke:
        timeout_ms_ = short_wait;
        primary_address_ = -1;
        notify(ScanProgress::Event::Started, 0, false, ScanType::Primary);
        // The pacing pause comes before each request on the line.
        clock_.sleep_ms(primary_pause_);
        request_frame_ = snd_nke(address_broadcast);
        send_request();
        step_ = PrimaryWaitBroadcastNke;
        break;
    case PrimaryWaitBroadcastNke:
        // Any answer or the time-out ends the wait; what the broadcast drew is not looked at.
        if (take_answer() || timed_out()) step_ = PrimaryNextAddress;
        break;
    case PrimaryNextAddress:
        // primary_address_ starts from -1, so the first address polled is 0.
        ++primary_address_;
        telegrams_read_ = 0;
        timeout_ms_ = short_wait;
        // A stop takes effect between addresses, once the current meter is finished.
        if (primary_address_ > last_primary_address || stop_requested_.load()) {
            notify_finished_ = true;
            step_ = CloseStart;
        } else {
            // Application reset, SND_NKE and REQ_UD2 follow in this order; the first two run only
            // when asked for.
            step_ = request_.application_reset ? PrimaryAppReset
                    : request_.snd_nke         ? PrimaryNke
                                               : PrimaryRequest;
        }
        break;
    case PrimaryAppReset:
        clock_.sleep_ms(primary_pause_);
        request_frame_ = application_reset(c_field_of_snd_ud(), static_cast<std::uint8_t>(primary_address_),
                                           reset_data_byte());
        send_request();
        step_ = PrimaryWaitAppReset;
        break;
    case PrimaryWaitAppReset:
        // The reset's answer is not checked: an E5 only ends the wait early.
        if (wait_for_e5() || timed_out()) step_ = request_.snd_nke ? PrimaryNke : PrimaryRequest;
        break;
    case PrimaryNke:
        clock_.sleep_ms(primary_pause_);
        request_frame_ = snd_nke(static_cast<std::uint8_t>(primary_address_));
        send_request();
        step_ = PrimaryWaitNke;
        break;
    case PrimaryWaitNke:
        if (wait_for_e5() || timed_out()) step_ = PrimaryRequest;
        break;
    case PrimaryRequest:
        clock_.sleep_ms(primary_pause_);
        // Telegrams wait with the long time-out, while selections and commands use the shorter
        // ones.
        timeout_ms_ = long_timeout(request_.baud, extra_timeout_ms_);
        // The C field depends on how many telegrams the meter has sent so far.
        request_frame_ = req_ud2(c_field_of_request(), static_cast<std::uint8_t>(primary_address_));
        send_request();
        step_ = PrimaryWaitTelegram;
        break;
    case PrimaryWaitTelegram:
        switch (wait_telegram()) {
        case Telegram::Waiting:
            break;
        case Telegram::Next:
            // The same address is asked again for its next telegram.
            step_ = PrimaryRequest;
            break;
        case Telegram::Done:
            notify(ScanProgress::Event::SlavePolled, static_cast<std::uint32_t>(primary_address_), true,
                   ScanType::Primary);
            step_ = PrimaryNextAddress;
            break;
        case Telegram::Invalid:
        case Telegram::NoAnswer:
            // A meter whose later telegram went missing is kept with what it sent: the device list says
            // it was found, as the save will write it.
            notify(ScanProgress::Event::SlavePolled, static_cast<std::uint32_t>(primary_address_),
                   telegrams_read_ > 0, ScanType::Primary);
            step_ = PrimaryNextAddress;
            break;
        case Telegram::ListFull:
            // A full list ends the whole scan.
            step_ = CloseStart;
            break;
        }
        break;

    // Secondary scan.
    case SecondaryStart:
        timeout_ms_ = short_wait;
        notify(ScanProgress::Event::Started, 0, false, ScanType::Secondary);
        // SND_NKE to the selected address comes first, then the broadcast reset, then the
        // broadcast SND_NKE; the first two run only when asked for.
        step_ = request_.snd_nke             ? SecondaryNkeSelected
                : request_.application_reset ? SecondaryAppReset
                                             : SecondaryBroadcastNke;
        break;
    case SecondaryNkeSelected:
        clock_.sleep_ms(secondary_pause_);
        request_frame_ = snd_nke(address_selected);
        send_request();
        step_ = SecondaryWaitNkeSelected;
        break;
    case SecondaryWaitNkeSelected:
        if (wait_for_e5() || timed_out())
            step_ = request_.application_reset ? SecondaryAppReset : SecondaryBroadcastNke;
        break;
    case SecondaryAppReset:
        clock_.sleep_ms(secondary_pause_);
        request_frame_ = application_reset(c_field_of_snd_ud(), address_broadcast, reset_data_byte());
        send_request();
        step_ = SecondaryWaitAppReset;
        break;
    case SecondaryWaitAppReset:
        if (wait_for_e5() || timed_out()) step_ = SecondaryBroadcastNke;
        break;
    case SecondaryBroadcastNke:
        clock_.sleep_ms(secondary_pause_);
        request_frame_ = snd_nke(address_broadcast);
        send_request();
        step_ = SecondaryWaitBroadcastNke;
        break;
    case SecondaryWaitBroadcastNke:
        // As in the primary scan, any answer or the time-out moves on.
        if (take_answer() || timed_out()) step_ = SecondaryAllWildcards;
        break;
    case SecondaryAllWildcards:
        // Every digit and device byte starts as wildcard, and the selection count restarts.
        selection_.fill(-1);
        device_ = any_device;
        selections_ = 0;
        step_ = select_state(0);
        break;
    case SecondaryRequest:
        clock_.sleep_ms(secondary_pause_);
        timeout_ms_ = long_timeout(request_.baud, extra_timeout_ms_);
        request_frame_ = req_ud2(c_field_of_request(), address_selected);
        send_request();
        step_ = SecondaryWaitTelegram;
        break;
    case SecondaryWaitTelegram:
        switch (wait_telegram()) {
        case Telegram::Waiting:
            break;
        case Telegram::Next:
            step_ = SecondaryRequest;
            break;
        case Telegram::Done:
            notify_selected_slave();
            timeout_ms_ = short_wait;
            // The search resumes at the select step that found the meter and tries its next value.
            step_ = resume_step_;
            break;
        case Telegram::NoAnswer:
            if (telegrams_read_ > 0) notify_selected_slave(); // kept with what it sent
            timeout_ms_ = short_wait;
            step_ = resume_step_;
            break;
        case Telegram::Invalid:
            timeout_ms_ = short_wait;
            if (telegrams_read_ == 0 && resume_step_ == device_select_state(last_device_level) &&
                device_retried_ != device_) {
                // Nothing lies deeper than the medium: the meter that took the selection alone is asked once
                // more, as a telegram garbled on the line is not another meter.
                device_retried_ = device_;
                // select_device adds one before sending, so taking one off sends the same mask
                // again.
                --device_[last_device_level];
                step_ = resume_step_;
            } else if (telegrams_read_ == 0) {
                // Several slaves answered: look one level deeper than the selection that seemed unique.
                descend_after_collision(resume_step_);
            } else {
                // One slave answered before: a line error. What was read stays, as when it is silent.
                notify_selected_slave();
                step_ = resume_step_;
            }
            break;
        case Telegram::ListFull:
            step_ = CloseStart;
            break;
        }
        break;

    // Leaving analyzer mode.
    case CloseStart:
        abort_requested_.store(false);
        // Attempts are counted afresh for each close.
        close_attempts_ = 0;
        step_ = CloseAttempt;
        break;
    case CloseAttempt:
        // After three failed tries at leaving analyzer mode, the transport is closed anyway.
        if (close_attempts_ >= 3) {
            step_ = CloseEnd;
            break;
        }
        ++close_attempts_;
        timeout_ms_ = command_timeout(extra_timeout_ms_);
        // Nothing answers a command that could not be sent.
        step_ = send_command(disable_analyzer_command) ? CloseWait : CloseAttempt;
        break;
    case CloseWait:
        // A meter's late answer is skipped; any other reply or the time-out tries again.
        switch (wait_command_reply(analyzer_disabled_reply)) {
        case CommandReply::Waiting:
            break;
        case CommandReply::Confirmed:
            step_ = CloseEnd;
            break;
        case CommandReply::Other:
        case CommandReply::TimedOut:
            step_ = CloseAttempt;
            break;
        }
        break;
    case CloseEnd:
        // Also reached straight from EnableAnalyzer and from an early abort, when the transport
        // was never opened.
        if (socket_open_) transport_.close();
        socket_open_ = false;
        abort_requested_.store(false);
        // The end notification comes before scanning() drops, so that whoever waits for the drop has
        // seen every notification.
        if (notify_finished_) notify(ScanProgress::Event::Finished, 0, false, request_.type);
        notify_finished_ = false;
        scanning_.store(false, std::memory_order_release);
        break;

    default:
        // In the select ranges, an even offset from the range start selects and an odd one waits.
        // Step 115 is offset 7, so level 3, and odd: it waits for select_state(3) = 114.
        if (step_ >= SecondarySelectA && step_ <= SecondaryWaitH) {
            const int level = (step_ - SecondarySelectA) / 2;
            if ((step_ - SecondarySelectA) % 2 == 0)
                select_digit(level);
            else
                wait_selection(select_state(level));
        } else if (step_ >= SecondarySelectDevice && step_ <= SecondaryWaitDeviceLast) {
            // Step 133 is offset 3, so level 1, and odd: it waits for device_select_state(1) =
            // 132.
            const int level = (step_ - SecondarySelectDevice) / 2;
            if ((step_ - SecondarySelectDevice) % 2 == 0)
                select_device(level);
            else
                wait_selection(device_select_state(level));
        }
        break;
    }
}

} // namespace gw::scan
