#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/decoder/mbus_records.hpp"
#include "core/scan/scan_clock.hpp"
#include "core/scan/scan_frames.hpp"
#include "core/scan/scan_notice.hpp"
#include "core/scan/scan_transport.hpp"

namespace gw::scan {

enum class TScanType : std::uint8_t { saPrimaryAddress, saSecondaryAddress };
enum class TSelectHard : std::uint8_t { shEthernet, shSerial };
enum class TMBusType : std::uint8_t { mtWired, mtWireless };

// The notification procedure: kind 1 scan started, 2 a slave polled or read, 3 scan ended normally;
// value (the polled address, or the identification number read as hexadecimal); found 1 or 0; scan
// type 1 primary, 2 secondary. Called on the engine's thread.
using TUpdateSlaveList = std::function<void(int kind, std::uint32_t value, int found, int scan_type)>;

// Called on the engine's thread when the secondary scan finds that several meters answer one complete
// identification number (given as the BCD number the meters send).
using TCollisionReport = std::function<void(std::uint32_t identification)>;

// Called on the engine's thread when the scan reaches one of the limits of scan_limits.hpp.
using TLimitReport = std::function<void(const ScanNotice& notice)>;

// What a scan needs beyond the window's parameters.
struct ScanExtras {
    std::string decimal_separator = "."; // of decoded values
    TCollisionReport collision_report;
    TLimitReport limit_report;
};

// Datagrams the engine did not take as answers.
struct IgnoredDatagrams {
    std::uint64_t foreign = 0;  // not from the converter's address and port
    std::uint64_t oversize = 0; // longer than the answer buffer
    std::uint64_t late = 0;     // arrived after their wait had ended, or answered for another
                                // address or identification number than the one polled
};

// The M-Bus scan engine: a state machine that finds the slaves on the converter's M-Bus line and reads
// them into WiredScanList. Each step returns at once (waiting for an answer is a state of its own), so
// that a scan can be stopped or aborted at any time. One thread (ScanThread, or a test) drives the
// steps; Start_Scan, Stop_Scan, Abort_Scan and the properties may be called from another thread.
// WiredScanList may be read once InScan has dropped.
class TMBusScanDecode {
public:
    TMBusScanDecode(SlaveList& wired_scan_list, Transport& transport, Clock& clock);
    ~TMBusScanDecode();
    TMBusScanDecode(const TMBusScanDecode&) = delete;
    TMBusScanDecode& operator=(const TMBusScanDecode&) = delete;

    // False, changing nothing, while a scan runs. `CutAfter`: most telegrams read from one slave (at
    // least one is read); `AppResetByte` -1 for none; `RemoteTimeout` adds 10 s to every time-out.
    bool Start_Scan(TScanType ScanT, TSelectHard SelHard, const std::string& IP_COM, std::int32_t Baud,
                    std::int32_t Par, bool AppReset, bool SNDNKE, std::int32_t CutAfter, bool FixCField,
                    std::uint8_t FixCFieldValue, bool RemoteTimeout, std::int32_t AppResetByte,
                    TUpdateSlaveList Proc_Slave_List, ScanExtras extras = {});
    // Ends the scan between two slaves.
    void Stop_Scan() { FStopScan.store(true); }
    // Leaves analyzer mode at the next step, whatever the engine was doing.
    void Abort_Scan() { FAbortScan.store(true); }

    bool InScan() const { return FInScan.load(std::memory_order_acquire); }
    // -1 before the first scan, 1 the scan ran, 2 it failed: the converter did not confirm a command,
    // or a datagram could not be sent (Transport_Error says why).
    int Result() const { return FResult.load(); }
    bool StopScan() const { return FStopScan.load(); }
    bool AbortScan() const { return FAbortScan.load(); }

    // One pass of the engine's loop: a step and the 40 ms pause while scanning, else the 10 ms pause.
    void Execute_Once();
    // One step of the state machine.
    void Scan_Decode();

    // Read when InScan has dropped.
    IgnoredDatagrams Ignored() const { return ignored_; }
    // Why the scan could not talk to the converter (a bad address, no socket, a send the system
    // refused); else empty.
    const std::string& Transport_Error() const { return transport_error_; }
    // The limits the scan reached, in order.
    const std::vector<ScanNotice>& Notices() const { return notices_; }

private:
    // What came of a REQ_UD2: NoAnswer after the time-out or the converter's "NO_SLAVE"; Invalid for an
    // answer that fails the frame check; ListFull when the scan keeps no further slave.
    enum class Telegram { Waiting, Next, Done, Invalid, NoAnswer, ListFull };
    enum class CommandReply { Waiting, Confirmed, Other, TimedOut };

    // Each returns false when the datagram could not be sent.
    bool Send_Command(std::string_view cmd);
    bool Send_Command(); // Req_Array
    bool send_bytes(std::span<const std::uint8_t> bytes);
    bool take_answer();
    bool wait_for_e5();
    bool timed_out() const;
    Telegram wait_telegram();
    Telegram read_telegram();
    bool from_polled_slave(std::span<const std::uint8_t> telegram) const;
    CommandReply wait_command_reply(std::string_view expected);
    void note_limit(ScanNotice notice);
    void notify(int kind, std::uint32_t value, int found, int scan_type);
    void notify_selected_slave(); // the slave being read in the secondary scan was found
    std::span<const std::uint8_t> answer() const { return {Ans_Array.data(), Ans_Len}; }

    void step_open();
    void select_digit(int level);
    void wait_selection(int level);
    void descend_after_collision(int level);

    // Request flags and result, shared with the controlling thread.
    std::atomic<bool> FInScan{false};
    std::atomic<int> FResult{-1};
    std::atomic<bool> FStopScan{false};
    std::atomic<bool> FAbortScan{false};

    // Parameters of the scan.
    TScanType ScanType = TScanType::saPrimaryAddress;
    TSelectHard Select_Hardware = TSelectHard::shEthernet;
    std::string IP_Address;
    std::int32_t Baudrate = 2400;
    std::int32_t Parity = 0;
    bool App_Reset = false;
    std::int32_t App_Reset_Byte = -1;
    bool SND_NKE = false;
    std::int32_t Cut_After = 1;
    bool Fix_C_Field = false;
    std::uint8_t Fix_C_Field_Value = 0;

    // State.
    std::int32_t Step_Scan = 0;
    bool Answer_Arrived = false;
    std::array<std::uint8_t, answer_buffer_size> Ans_Array{};
    std::size_t Ans_Len = 0;
    Frame Req_Array;
    std::int32_t TimeOut_Calc = 0;
    std::uint32_t Start_Send = 0;
    std::int32_t ID_Dev_Primary = -1;
    bool ID_Dev_Found = false;
    std::int32_t Num_Frame_Read = 0;
    std::array<std::int32_t, 8> Index{}; // Index_A .. Index_H: digits of the selection mask, -1 wildcard
    std::int32_t Index_Device = 0;
    std::int32_t Sec_Add_Next_Step = 0;
    std::int32_t Count_Disable_Analyzer = 0;
    bool Enable_Send_In_Last_Step = false;
    std::int32_t Type_To_Send_In_Last_Step = 0;
    std::int32_t Add_TimeOut = 0;
    TMBusType MBusType = TMBusType::mtWired;
    TUpdateSlaveList Update_Slave_List;

    SlaveList& WiredScanList;
    Transport& transport_;
    Clock& clock_;
    ScanExtras extras_;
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
