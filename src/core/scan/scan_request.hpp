#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/comm/pargen.hpp"
#include "core/common/check_result.hpp"
#include "core/scan/parity.hpp"
#include "core/scan/scan_pacing.hpp"
#include "core/scan/scan_save.hpp"

namespace gw::scan {

enum class ScanType : std::uint8_t { Primary, Secondary };

// What a scan is asked to do.
struct ScanRequest {
    ScanType type = ScanType::Primary;
    std::string converter_address; // IPv4; checked when the scan starts
    std::int32_t baud = 2400;
    Parity parity = Parity::Even;
    bool snd_nke = false; // SND_NKE to each slave before reading it
    bool application_reset = false;
    std::optional<std::uint8_t> reset_byte{}; // the data byte the application reset carries
    std::int32_t cut_after = 3;               // most telegrams read from one slave (at least one is read)
    bool fixed_c_field = false;               // a fixed C field instead of the FCB toggling
    std::uint8_t fixed_c_field_value = 0;     // 0 "0x5X", 1 "0x7X"
    bool remote = false;                      // adds 10 s to every time-out
    bool hex_digits = false;                  // the secondary search tries the digits A to E too
    std::string decimal_separator = ".";      // of the decoded values
    // The rates scanned one after the other (MultiRateScan), `baud` first; the engine scans `baud` alone.
    std::vector<std::int32_t> bauds{2400};
    ScanPacing pacing{};
};

// The scan's options as the window's fields and the CLI's flags give them, typed text as typed.
struct ScanFields {
    ScanType type = ScanType::Primary;
    std::string converter_address;
    std::string baud = "2400";
    Parity parity = Parity::Even;
    bool snd_nke = false;
    bool application_reset = false;
    std::string reset_byte; // looked at only with the reset
    std::string cut_after = "3";
    bool fixed_c_field = false;
    std::uint8_t fixed_c_field_value = 0;
    bool remote = false;
    bool hex_digits = false;
    bool check_bcd_to_int = false; // kept with the saved nodes
    std::string extra_timeout;     // milliseconds added to every time-out; empty for none
    std::string pace;              // milliseconds before every request; empty for the fixed pause
};

// The first field a scan cannot start with: which one, and the window's message for it.
struct ScanFieldFault {
    enum class Field : std::uint8_t { ResetByte, Baud, ExtraTimeout, Pace };
    Field field = Field::ResetByte;
    CheckResult check;
};

// The request the fields give, or the first field refused: with the reset ticked, a reset byte that is
// neither empty nor a number 0..255 (1343); a list of baud rates ("all", or rates separated by commas)
// holding anything but M-Bus rates; an extra time-out that is neither empty nor 0..60000 ms; a pace
// that is neither empty nor 0..10000 ms. A single unreadable baud rate gives 2400 and an unreadable "Cut
// After" 3; the address is checked when the scan starts, which names it when it fails.
std::variant<ScanRequest, ScanFieldFault> make_scan_request(const ScanFields& fields);

// How the slaves found are saved, by the same fields as they stand when saving.
WiredSaveOptions save_options(const ScanFields& fields);

// The converter's address from its four octets as typed.
std::string converter_address(const Octets& octets);

} // namespace gw::scan
