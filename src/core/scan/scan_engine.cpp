#include "core/scan/scan_engine.hpp"

#include <cstring>

#include "core/bacnet/ipv4.hpp"
#include "core/common/parse_int.hpp"
#include "core/decoder/frame_check.hpp"
#include "core/scan/scan_limits.hpp"
#include "core/scan/scan_timing.hpp"
#include "core/decoder/slave_telegram.hpp"

namespace gw::scan {

namespace {

// States of Step_Scan.
enum : std::int32_t {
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
    CloseStart = 200,
    CloseAttempt = 201,
    CloseWait = 202,
    CloseEnd = 203,
    SerialParameters = 300,
    WaitSerialParameters = 301,
};

constexpr int lowest_level = 7;

constexpr std::int32_t select_state(int level) {
    return SecondarySelectA + 2 * level;
}

bool is_closing(std::int32_t step) {
    return step >= CloseStart && step <= CloseEnd;
}

std::uint32_t identification_value(const std::string& secondary_address) {
    const auto v = parse_int_in("0x" + secondary_address, 0, 0xFFFFFFFF);
    return v ? static_cast<std::uint32_t>(*v) : 0;
}

// The identification number of a valid telegram as the meter sends it (BCD, read little-endian).
std::uint32_t telegram_identification(std::span<const std::uint8_t> t) {
    const std::size_t i = offset_identification;
    return static_cast<std::uint32_t>(t[i]) | static_cast<std::uint32_t>(t[i + 1]) << 8 |
           static_cast<std::uint32_t>(t[i + 2]) << 16 | static_cast<std::uint32_t>(t[i + 3]) << 24;
}

} // namespace

TMBusScanDecode::TMBusScanDecode(SlaveList& wired_scan_list, Transport& transport, Clock& clock)
    : WiredScanList(wired_scan_list), transport_(transport), clock_(clock) {}

TMBusScanDecode::~TMBusScanDecode() {
    if (socket_open_) transport_.close();
}

bool TMBusScanDecode::Start_Scan(TScanType ScanT, TSelectHard SelHard, const std::string& IP_COM,
                                 std::int32_t Baud, std::int32_t Par, bool AppReset, bool SNDNKE,
                                 std::int32_t CutAfter, bool FixCField, std::uint8_t FixCFieldValue,
                                 bool RemoteTimeout, std::int32_t AppResetByte,
                                 TUpdateSlaveList Proc_Slave_List, ScanExtras extras) {
    if (InScan()) return false;
    ScanType = ScanT;
    Select_Hardware = SelHard;
    IP_Address = IP_COM;
    // The time-outs divide by the baud rate.
    Baudrate = Baud > 0 ? Baud : 2400;
    Parity = Par;
    App_Reset = AppReset;
    App_Reset_Byte = AppResetByte >= 0 && AppResetByte <= 255 ? AppResetByte : -1;
    SND_NKE = SNDNKE;
    Cut_After = CutAfter;
    Fix_C_Field = FixCField;
    Fix_C_Field_Value = FixCFieldValue;
    Add_TimeOut = RemoteTimeout ? remote_extra_ms : 0;
    Update_Slave_List = std::move(Proc_Slave_List);
    extras_ = std::move(extras);
    transport_error_.clear();
    send_failed_ = false;
    ignored_ = {};
    notices_.clear();
    selections_ = 0;
    Step_Scan = EnableAnalyzer;
    FStopScan.store(false);
    FAbortScan.store(false);
    FInScan.store(true, std::memory_order_release);
    return true;
}

void TMBusScanDecode::Execute_Once() {
    if (InScan()) {
        Scan_Decode();
        clock_.sleep_ms(step_pause_ms);
    } else {
        clock_.sleep_ms(idle_pause_ms);
    }
}

// --- Talking to the converter ---------------------------------------------------------------------

bool TMBusScanDecode::Send_Command(std::string_view cmd) {
    return send_bytes({reinterpret_cast<const std::uint8_t*>(cmd.data()), cmd.size()});
}

bool TMBusScanDecode::Send_Command() {
    return send_bytes(Req_Array);
}

bool TMBusScanDecode::send_bytes(std::span<const std::uint8_t> bytes) {
    // Whatever is still waiting answered an earlier request.
    Answer_Arrived = false;
    while (auto r = transport_.receive(receive_buffer_))
        ++ignored_.late;
    const Status sent = transport_.send(converter_, bytes);
    Start_Send = clock_.tick_ms();
    if (sent.ok()) return true;
    if (transport_error_.empty()) transport_error_ = sent.message();
    send_failed_ = true;
    return false;
}

// Takes the next datagram that came from the converter and fits the answer buffer.
bool TMBusScanDecode::take_answer() {
    while (auto r = transport_.receive(receive_buffer_)) {
        if (r->from != converter_) {
            ++ignored_.foreign;
            continue;
        }
        if (r->length > Ans_Array.size()) {
            ++ignored_.oversize;
            continue;
        }
        std::memcpy(Ans_Array.data(), receive_buffer_.data(), r->length);
        Ans_Len = r->length;
        Answer_Arrived = true;
        return true;
    }
    return false;
}

// An acknowledgement ends the wait early; anything else leaves it to the time-out.
bool TMBusScanDecode::wait_for_e5() {
    while (take_answer())
        if (is_single_e5(answer())) return true;
    return false;
}

bool TMBusScanDecode::timed_out() const {
    return scan::timed_out(clock_.tick_ms(), Start_Send, TimeOut_Calc);
}

// Waits for the polled slave's reply to REQ_UD2 and decodes it when it passes the frame check.
TMBusScanDecode::Telegram TMBusScanDecode::wait_telegram() {
    while (take_answer()) {
        const auto a = answer();
        if (is_no_answer(a)) return Telegram::NoAnswer;
        const bool valid = is_valid_telegram(a);
        if (is_single_e5(a) || (valid && !from_polled_slave(a))) {
            // An earlier request's answer, or another meter's: the polled slave may still answer.
            ++ignored_.late;
            continue;
        }
        return valid ? read_telegram() : Telegram::Invalid;
    }
    return timed_out() ? Telegram::NoAnswer : Telegram::Waiting;
}

// The primary scan's slave answers with its own address; a selected slave with an identification
// number that has the digits of the selection, and then with the same number again.
bool TMBusScanDecode::from_polled_slave(std::span<const std::uint8_t> telegram) const {
    if (ScanType == TScanType::saPrimaryAddress) return telegram[offset_a_field] == ID_Dev_Primary;
    const std::uint32_t id = telegram_identification(telegram);
    return Num_Frame_Read == 0 ? matches_mask(id, Index) : id == reading_identification_;
}

TMBusScanDecode::Telegram TMBusScanDecode::read_telegram() {
    const bool first = Num_Frame_Read == 0;
    if (first && WiredScanList.size() >= max_slaves_per_scan) {
        note_limit({ScanLimit::Slaves, max_slaves_per_scan, {}, 0});
        return Telegram::ListFull;
    }
    if (first) reading_identification_ = telegram_identification(answer());
    const TelegramResult r = Decode_Slave_Telegram(WiredScanList, answer(), first, extras_.decimal_separator);
    Index_Device = static_cast<std::int32_t>(r.slave_index);
    ++Num_Frame_Read;
    bool done = r.last_telegram || Num_Frame_Read >= Cut_After;

    TSlave_MBus& slave = WiredScanList[r.slave_index];
    if (slave.List_Var.size() > max_variables_per_slave) {
        slave.List_Var.erase(slave.List_Var.begin() + max_variables_per_slave, slave.List_Var.end());
        note_limit({ScanLimit::Variables, max_variables_per_slave, slave.Secondary_Addresss,
                    slave.Primary_Addresss});
        done = true;
    } else if (!done && static_cast<std::uint32_t>(Num_Frame_Read) >= max_telegrams_per_slave) {
        note_limit({ScanLimit::Telegrams, max_telegrams_per_slave, slave.Secondary_Addresss,
                    slave.Primary_Addresss});
        done = true;
    }
    return done ? Telegram::Done : Telegram::Next;
}

TMBusScanDecode::CommandReply TMBusScanDecode::wait_command_reply(std::string_view expected) {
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

void TMBusScanDecode::note_limit(ScanNotice notice) {
    if (extras_.limit_report) {
        try {
            extras_.limit_report(notice);
        } catch (...) {
        }
    }
    notices_.push_back(std::move(notice));
}

void TMBusScanDecode::notify(int kind, std::uint32_t value, int found, int scan_type) {
    if (!Update_Slave_List) return;
    try {
        Update_Slave_List(kind, value, found, scan_type);
    } catch (...) {
        // A failing listener must not stop the scan.
    }
}

void TMBusScanDecode::notify_selected_slave() {
    notify(2, identification_value(WiredScanList[static_cast<std::size_t>(Index_Device)].Secondary_Addresss), 1,
           2);
}

// --- The state machine --------------------------------------------------------------------------

void TMBusScanDecode::step_open() {
    const Ipv4Check ip = check_ipv4(IP_Address);
    if (!ip.valid) {
        transport_error_ = "\"" + IP_Address + "\" is not an IPv4 address";
    } else if (const Status opened = transport_.open(); opened.failed()) {
        transport_error_ = opened.message();
    } else {
        socket_open_ = true;
        converter_ = {static_cast<std::uint32_t>(ip.octets[0] << 24 | ip.octets[1] << 16 | ip.octets[2] << 8 |
                                                 ip.octets[3]),
                      converter_port};
    }
}

void TMBusScanDecode::select_digit(int level) {
    if (FStopScan.load()) {
        Step_Scan = CloseStart;
        return;
    }
    ++Index[level];
    for (int lower = level + 1; lower <= lowest_level; ++lower)
        Index[lower] = -1;
    if (Index[level] > 9) {
        Index[level] = -1;
        if (level == 0) {
            Enable_Send_In_Last_Step = true;
            Type_To_Send_In_Last_Step = 2;
            Step_Scan = CloseStart;
        } else {
            Step_Scan = select_state(level - 1);
        }
        return;
    }
    if (selections_ >= max_selections_per_search) {
        note_limit({ScanLimit::Selections, max_selections_per_search, {}, 0});
        Step_Scan = CloseStart;
        return;
    }
    ++selections_;
    clock_.sleep_ms(secondary_pause_ms);
    Req_Array = selection(snd_ud_c_field(Fix_C_Field, Fix_C_Field_Value), Index);
    Send_Command();
    Step_Scan = select_state(level) + 1;
}

void TMBusScanDecode::descend_after_collision(int level) {
    if (level < lowest_level) {
        Step_Scan = select_state(level + 1); // its digit is a wildcard: the search starts at 0
        return;
    }
    // Several meters answer the same complete number: the search cannot tell them apart.
    if (extras_.collision_report) {
        try {
            extras_.collision_report(mask_identification(Index));
        } catch (...) {
        }
    }
    Step_Scan = select_state(lowest_level);
}

void TMBusScanDecode::wait_selection(int level) {
    while (take_answer()) {
        const auto a = answer();
        if (is_single_e5(a)) {
            Sec_Add_Next_Step = select_state(level);
            Num_Frame_Read = 0;
            Step_Scan = SecondaryRequest;
        } else if (is_no_answer(a)) {
            Step_Scan = select_state(level);
        } else if (is_valid_telegram(a)) {
            // A meter's telegram that came late: a selection is never answered with one.
            ++ignored_.late;
            continue;
        } else {
            descend_after_collision(level);
        }
        return;
    }
    if (timed_out()) Step_Scan = select_state(level);
}

void TMBusScanDecode::Scan_Decode() {
    if (FAbortScan.load() && !is_closing(Step_Scan)) Step_Scan = socket_open_ ? CloseStart : CloseEnd;
    // A request that could not be sent was never answered: polling on would report every slave left
    // as missing. The scan fails.
    if (send_failed_ && !is_closing(Step_Scan)) {
        FResult.store(2);
        Enable_Send_In_Last_Step = false;
        Step_Scan = CloseStart;
    }

    const std::int32_t short_wait = short_timeout(Baudrate, Add_TimeOut);
    switch (Step_Scan) {
    case EnableAnalyzer:
        step_open();
        if (!socket_open_) {
            FResult.store(2);
            Step_Scan = CloseEnd;
            break;
        }
        Enable_Send_In_Last_Step = false;
        FResult.store(1);
        TimeOut_Calc = command_timeout(Add_TimeOut);
        Send_Command(enable_analyzer_command);
        Step_Scan = WaitEnableAnalyzer;
        break;
    case WaitEnableAnalyzer:
        if (take_answer()) {
            if (equals_text(answer(), analyzer_enabled_reply)) {
                ID_Dev_Primary = -1;
                Step_Scan = SerialParameters;
            } else {
                FResult.store(2);
                Step_Scan = CloseStart;
            }
        } else if (timed_out()) {
            FResult.store(2);
            Step_Scan = CloseStart;
        }
        break;
    case SerialParameters:
        FResult.store(1);
        TimeOut_Calc = command_timeout(Add_TimeOut);
        Req_Array = serial_parameters_command(Baudrate, Parity);
        Send_Command();
        Step_Scan = WaitSerialParameters;
        break;
    case WaitSerialParameters:
        if (take_answer()) {
            if (equals_text(answer(), serial_parameters_reply)) {
                Step_Scan = ScanType == TScanType::saPrimaryAddress ? PrimaryBroadcastNke : SecondaryStart;
            } else {
                FResult.store(2);
                Step_Scan = CloseStart;
            }
        } else if (timed_out()) {
            FResult.store(2);
            Step_Scan = CloseStart;
        }
        break;

    // Primary scan.
    case PrimaryBroadcastNke:
        TimeOut_Calc = short_wait;
        ID_Dev_Primary = -1;
        notify(1, 0, 0, 1);
        clock_.sleep_ms(primary_pause_ms);
        Req_Array = snd_nke(address_broadcast);
        Send_Command();
        Step_Scan = PrimaryWaitBroadcastNke;
        break;
    case PrimaryWaitBroadcastNke:
        if (take_answer() || timed_out()) Step_Scan = PrimaryNextAddress;
        break;
    case PrimaryNextAddress:
        ++ID_Dev_Primary;
        Num_Frame_Read = 0;
        ID_Dev_Found = false;
        TimeOut_Calc = short_wait;
        if (ID_Dev_Primary > last_primary_address || FStopScan.load()) {
            Enable_Send_In_Last_Step = true;
            Type_To_Send_In_Last_Step = 1;
            Step_Scan = CloseStart;
        } else {
            Step_Scan = App_Reset ? PrimaryAppReset : SND_NKE ? PrimaryNke : PrimaryRequest;
        }
        break;
    case PrimaryAppReset:
        clock_.sleep_ms(primary_pause_ms);
        Req_Array = application_reset(snd_ud_c_field(Fix_C_Field, Fix_C_Field_Value),
                                      static_cast<std::uint8_t>(ID_Dev_Primary), App_Reset_Byte);
        Send_Command();
        Step_Scan = PrimaryWaitAppReset;
        break;
    case PrimaryWaitAppReset:
        if (wait_for_e5() || timed_out()) Step_Scan = SND_NKE ? PrimaryNke : PrimaryRequest;
        break;
    case PrimaryNke:
        clock_.sleep_ms(primary_pause_ms);
        Req_Array = snd_nke(static_cast<std::uint8_t>(ID_Dev_Primary));
        Send_Command();
        Step_Scan = PrimaryWaitNke;
        break;
    case PrimaryWaitNke:
        if (wait_for_e5() || timed_out()) Step_Scan = PrimaryRequest;
        break;
    case PrimaryRequest:
        clock_.sleep_ms(primary_pause_ms);
        TimeOut_Calc = long_timeout(Baudrate, Add_TimeOut);
        Req_Array = req_ud2(req_ud2_c_field(Num_Frame_Read, Fix_C_Field, Fix_C_Field_Value),
                            static_cast<std::uint8_t>(ID_Dev_Primary));
        Send_Command();
        Step_Scan = PrimaryWaitTelegram;
        break;
    case PrimaryWaitTelegram:
        switch (wait_telegram()) {
        case Telegram::Waiting:
            break;
        case Telegram::Next:
            Step_Scan = PrimaryRequest;
            break;
        case Telegram::Done:
            ID_Dev_Found = true;
            notify(2, static_cast<std::uint32_t>(ID_Dev_Primary), 1, 1);
            Step_Scan = PrimaryNextAddress;
            break;
        case Telegram::Invalid:
        case Telegram::NoAnswer:
            // A meter whose later telegram went missing is kept with what it sent: the device list says
            // it was found, as the save will write it.
            ID_Dev_Found = Num_Frame_Read > 0;
            notify(2, static_cast<std::uint32_t>(ID_Dev_Primary), ID_Dev_Found ? 1 : 0, 1);
            Step_Scan = PrimaryNextAddress;
            break;
        case Telegram::ListFull:
            Step_Scan = CloseStart;
            break;
        }
        break;

    // Secondary scan.
    case SecondaryStart:
        TimeOut_Calc = short_wait;
        notify(1, 0, 0, 2);
        Step_Scan = SND_NKE ? SecondaryNkeSelected : App_Reset ? SecondaryAppReset : SecondaryBroadcastNke;
        break;
    case SecondaryNkeSelected:
        clock_.sleep_ms(secondary_pause_ms);
        Req_Array = snd_nke(address_selected);
        Send_Command();
        Step_Scan = SecondaryWaitNkeSelected;
        break;
    case SecondaryWaitNkeSelected:
        if (wait_for_e5() || timed_out()) Step_Scan = App_Reset ? SecondaryAppReset : SecondaryBroadcastNke;
        break;
    case SecondaryAppReset:
        clock_.sleep_ms(secondary_pause_ms);
        Req_Array = application_reset(snd_ud_c_field(Fix_C_Field, Fix_C_Field_Value), address_broadcast,
                                      App_Reset_Byte);
        Send_Command();
        Step_Scan = SecondaryWaitAppReset;
        break;
    case SecondaryWaitAppReset:
        if (wait_for_e5() || timed_out()) Step_Scan = SecondaryBroadcastNke;
        break;
    case SecondaryBroadcastNke:
        clock_.sleep_ms(secondary_pause_ms);
        Req_Array = snd_nke(address_broadcast);
        Send_Command();
        Step_Scan = SecondaryWaitBroadcastNke;
        break;
    case SecondaryWaitBroadcastNke:
        if (take_answer() || timed_out()) Step_Scan = SecondaryAllWildcards;
        break;
    case SecondaryAllWildcards:
        Index.fill(-1);
        selections_ = 0;
        Step_Scan = select_state(0);
        break;
    case SecondaryRequest:
        clock_.sleep_ms(secondary_pause_ms);
        TimeOut_Calc = long_timeout(Baudrate, Add_TimeOut);
        Req_Array =
            req_ud2(req_ud2_c_field(Num_Frame_Read, Fix_C_Field, Fix_C_Field_Value), address_selected);
        Send_Command();
        Step_Scan = SecondaryWaitTelegram;
        break;
    case SecondaryWaitTelegram:
        switch (wait_telegram()) {
        case Telegram::Waiting:
            break;
        case Telegram::Next:
            Step_Scan = SecondaryRequest;
            break;
        case Telegram::Done:
            notify_selected_slave();
            TimeOut_Calc = short_wait;
            Step_Scan = Sec_Add_Next_Step;
            break;
        case Telegram::NoAnswer:
            if (Num_Frame_Read > 0) notify_selected_slave(); // kept with what it sent
            TimeOut_Calc = short_wait;
            Step_Scan = Sec_Add_Next_Step;
            break;
        case Telegram::Invalid:
            TimeOut_Calc = short_wait;
            if (Num_Frame_Read == 0) {
                // Several slaves answered: look one level deeper than the selection that seemed unique.
                descend_after_collision((Sec_Add_Next_Step - SecondarySelectA) / 2);
            } else {
                // One slave answered before: a line error. What was read stays, as when it is silent.
                notify_selected_slave();
                Step_Scan = Sec_Add_Next_Step;
            }
            break;
        case Telegram::ListFull:
            Step_Scan = CloseStart;
            break;
        }
        break;

    // Leaving analyzer mode.
    case CloseStart:
        FAbortScan.store(false);
        Count_Disable_Analyzer = 0;
        Step_Scan = CloseAttempt;
        break;
    case CloseAttempt:
        if (Count_Disable_Analyzer >= 3) {
            Step_Scan = CloseEnd;
            break;
        }
        ++Count_Disable_Analyzer;
        TimeOut_Calc = command_timeout(Add_TimeOut);
        // Nothing answers a command that could not be sent.
        Step_Scan = Send_Command(disable_analyzer_command) ? CloseWait : CloseAttempt;
        break;
    case CloseWait:
        switch (wait_command_reply(analyzer_disabled_reply)) {
        case CommandReply::Waiting:
            break;
        case CommandReply::Confirmed:
            Step_Scan = CloseEnd;
            break;
        case CommandReply::Other:
        case CommandReply::TimedOut:
            Step_Scan = CloseAttempt;
            break;
        }
        break;
    case CloseEnd:
        if (socket_open_) transport_.close();
        socket_open_ = false;
        FAbortScan.store(false);
        // The end notification comes before InScan drops, so that whoever waits for the drop has
        // seen every notification.
        if (Enable_Send_In_Last_Step) notify(3, 0, 0, Type_To_Send_In_Last_Step);
        Enable_Send_In_Last_Step = false;
        FInScan.store(false, std::memory_order_release);
        break;

    default:
        if (Step_Scan >= SecondarySelectA && Step_Scan <= SecondaryWaitH) {
            const int level = (Step_Scan - SecondarySelectA) / 2;
            if ((Step_Scan - SecondarySelectA) % 2 == 0)
                select_digit(level);
            else
                wait_selection(level);
        }
        break;
    }
}

} // namespace gw::scan
