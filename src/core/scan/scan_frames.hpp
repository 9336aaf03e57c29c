#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/scan/device_selection.hpp"
#include "core/scan/parity.hpp"

namespace gw::scan {

using Frame = std::vector<std::uint8_t>;

inline constexpr std::uint16_t converter_port = 10000;
inline constexpr std::size_t answer_buffer_size = 2051;  // the longest answer the engine takes
inline constexpr std::size_t receive_buffer_size = 8192; // what one read of the socket can hold

inline constexpr int last_primary_address = 250;
inline constexpr std::uint8_t address_selected = 253; // the slave chosen by a selection
inline constexpr std::uint8_t address_broadcast = 255;

// The converter's analyzer mode: commands and the replies that confirm them, byte for byte.
inline constexpr std::string_view enable_analyzer_command = "Norvex_Enable_Analyzer_Mode";
inline constexpr std::string_view disable_analyzer_command = "Norvex_Disable_Analyzer_Mode";
inline constexpr std::string_view serial_parameters_prefix = "Norvex_S_M:";
inline constexpr std::string_view analyzer_enabled_reply = "\x0A\x0D"
                                                           "Analyzer_Mode Enabled!\x0A\x0D";
inline constexpr std::string_view serial_parameters_reply = "\x0A\x0D"
                                                            "Done!";
inline constexpr std::string_view analyzer_disabled_reply = "\x0A\x0D"
                                                            "Analyzer_Mode Disabled!\x0A\x0D";
// What the converter sends when nothing on the line answered.
inline constexpr std::string_view no_slave_reply = "NO_SLAVE\x0A\x0D";

// The 17-byte serial-parameter command: the prefix, the baud rate most significant byte first, ",",
// and the parity's device code.
Frame serial_parameters_command(std::int32_t baudrate, Parity parity);

// M-Bus frames (EN 13757-2).
Frame snd_nke(std::uint8_t address);
Frame req_ud2(std::uint8_t c_field, std::uint8_t address);
// SND_UD with CI 0x50; `data_byte` -1 sends none.
Frame application_reset(std::uint8_t c_field, std::uint8_t address, std::int32_t data_byte);
// SND_UD with CI 0x52 to address 253: the identification number's eight digits, most significant
// first, -1 for a wildcard; then manufacturer, version and medium, wildcards unless given.
Frame selection(std::uint8_t c_field, const std::array<std::int32_t, 8>& digits,
                const DeviceMask& device = any_device);

// C field of the n-th REQ_UD2 (from 0) sent to one slave: 0x7B first, then the FCB toggles; with a
// fixed C field always 0x5B ("0x5X", value 0) or 0x7B ("0x7X", value 1).
std::uint8_t req_ud2_c_field(std::int32_t telegram_index, bool fix_c_field, std::uint8_t fix_value);
// C field of the application reset and the selection: 0x73, or 0x53 with a fixed "0x5X".
std::uint8_t snd_ud_c_field(bool fix_c_field, std::uint8_t fix_value);

bool is_single_e5(std::span<const std::uint8_t> answer);
bool equals_text(std::span<const std::uint8_t> answer, std::string_view text);

// The converter's "NO_SLAVE" however its line end comes out: CR and LF in either order or missing, a
// terminating zero byte, blanks, any case.
bool is_no_slave(std::span<const std::uint8_t> answer);
// Nobody on the line answered: "NO_SLAVE" or an empty datagram.
bool is_no_answer(std::span<const std::uint8_t> answer);
// What the M-Bus line sends rather than the converter itself: an acknowledgement, a frame, a
// collision of answers, "NO_SLAVE". A meter's answer that comes late is one of these.
bool is_line_answer(std::span<const std::uint8_t> answer);

// Whether an identification number (the BCD number of a telegram) has the digits of a selection mask;
// -1 is a wildcard.
bool matches_mask(std::uint32_t identification, const std::array<std::int32_t, 8>& digits);

// The identification number of a full mask (every digit 0..9) as the BCD number a meter sends.
std::uint32_t mask_identification(const std::array<std::int32_t, 8>& digits);

} // namespace gw::scan
