#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.hpp"

namespace gw::sim {

using Bytes = std::vector<std::uint8_t>;

// One meter on the simulated line. Its telegrams are sent in turn, one per REQ_UD2 whose FCB toggled;
// all but the last should end with DIF 0x1F ("more data follows").
struct SimSlave {
    std::string name;
    std::uint8_t primary = 0;
    std::uint32_t identification = 0; // the BCD number the meter sends: "12345678" is 0x12345678
    std::uint32_t baud = 0;           // hears and answers only at this rate; 0 at any
    std::vector<Bytes> telegrams;     // with this slave's address and identification number
    bool mute = false;                // acknowledges its frames but never answers REQ_UD2
    std::size_t garble_once = 0;      // this telegram (from 1) comes with a bit flipped the first time
    bool silent_after_last = false;   // answers no further REQ_UD2 once its last telegram was sent
};

struct LineDescription {
    std::vector<SimSlave> slaves;
};

// Reads a line description: a JSON object {"slaves": [{"name", "primary", "id", "telegrams"}]} where
// "id" is the identification number as 1 to 8 decimal digits and "telegrams" lists files, relative to
// the description, each holding reply telegrams in hexadecimal, one per line ('#' starts a comment).
// The telegrams receive the slave's primary address and identification number. Faults of a meter:
// "mute": true, "garble_once": the number of one of its telegrams. "baud": the one M-Bus rate a meter
// is set to (else it answers at any). Anything wrong, a missing file
// included, fails with the message naming the file and what is wrong.
Loaded<LineDescription> load_line(const std::filesystem::path& description);
Loaded<LineDescription> parse_line(std::string_view json, const std::filesystem::path& base_dir,
                                   std::string_view name);

// Telegrams in hexadecimal, one per non-blank line. Returns the error (naming `name` and the line).
std::string parse_telegrams(std::string_view text, std::string_view name, std::vector<Bytes>& out);

// A reply telegram carrying `primary` and `identification` in its fixed header, checksum recomputed.
// Frames without a fixed header (not CI 0x72 or 0x76) are returned unchanged.
Bytes with_address(Bytes telegram, std::uint8_t primary, std::uint32_t identification);

// "12 34 AB" for logs.
std::string hex_text(const Bytes& bytes, std::size_t max_bytes = 64);

} // namespace gw::sim
