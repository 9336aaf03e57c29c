/*
 * Loads a simulated M-Bus line from a JSON description and the hexadecimal telegram files it
 * lists. load_line reads the description and hands its text to parse_line. parse_line checks each
 * slave's keys and values and reads every telegram file through parse_telegrams. It stamps each
 * telegram with the slave's primary address and identification through with_address, then applies
 * manufacturer, version and medium overrides through read_device. The first problem found stops
 * loading; the failure message names the file, the slave number or the line. hex_text formats
 * bytes for logs.
 */
#include "sim/line_description.hpp"

#include <nlohmann/json.hpp>

#include "core/common/atomic_file.hpp"
#include "core/common/hex_digits.hpp"
#include "core/common/paths.hpp"
#include "core/decoder/frame_check.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "core/scan/baud_list.hpp"

namespace gw::sim {

namespace {

using Json = nlohmann::json;

// Returns an error for the first key, in the object's iteration order, that is not in allowed.
// Returns an empty string when every key is known; callers test for that empty string.
std::string check_keys(const Json& object, std::initializer_list<std::string_view> allowed,
                       const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view a : allowed)
            known = known || key == a;
        if (!known) return where + ": unknown key \"" + key + "\"";
    }
    return {};
}

// "12345678" -> 0x12345678. Digits A to E (any case) stand for a meter whose number is not BCD; F is
// the selection's wildcard and names no digit.
bool parse_identification(const std::string& text, std::uint32_t& out) {
    // Accepts 1 to 8 characters; empty or longer text fails.
    if (text.empty() || text.size() > 8) return false;
    out = 0;
    for (char c : text) {
        const int digit = hex_digit_value(c);
        // Rejects non-hex characters as well as F (0xF).
        if (digit < 0 || digit > 0xE) return false;
        // Each character shifts in one nibble, so fewer than 8 digits leave the high nibbles zero:
        // "123" gives 0x123.
        out = out << 4 | static_cast<std::uint32_t>(digit);
    }
    return true;
}

// "manufacturer" (three letters), "version", "medium" (0 to 255) replace those of the slave's telegrams,
// so that one telegram file serves meters that share a number and differ in these.
std::string read_device(const Json& s, const std::string& where, std::vector<Bytes>& telegrams) {
    // Collects (offset, value) pairs first. Any invalid key returns before a single telegram is
    // changed.
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
    if (s.contains("manufacturer")) {
        const Json& m = s["manufacturer"];
        // A value that is not a string becomes empty text and so fails the three-letter check.
        const std::string text = m.is_string() ? m.get<std::string>() : std::string();
        bool letters = text.size() == 3;
        for (char c : text)
            letters = letters && c >= 'A' && c <= 'Z';
        if (!letters) return where + ": \"manufacturer\" must be three capital letters";
        // Each letter minus 64 (A=1, Z=26) fills 5 bits, first letter highest. "ABC" gives 1<<10 |
        // 2<<5 | 3 = 0x443, which is stored low byte first as 0x43, 0x04.
        const unsigned code = static_cast<unsigned>(text[0] - 64) << 10 |
                              static_cast<unsigned>(text[1] - 64) << 5 | static_cast<unsigned>(text[2] - 64);
        bytes.emplace_back(scan::offset_manufacturer, static_cast<std::uint8_t>(code));
        bytes.emplace_back(scan::offset_manufacturer + 1, static_cast<std::uint8_t>(code >> 8));
    }
    for (const auto& [key, offset] : {std::pair<const char*, std::size_t>{"version", scan::offset_version},
                                      std::pair<const char*, std::size_t>{"medium", scan::offset_medium}}) {
        if (!s.contains(key)) continue;
        const Json& v = s[key];
        // Version and medium share one check: an integer from 0 to 255.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 255)
            return where + ": \"" + key + "\" must be a number from 0 to 255";
        bytes.emplace_back(offset, static_cast<std::uint8_t>(v.get<long long>()));
    }
    // Without any override key the telegrams stay untouched.
    if (bytes.empty()) return {};
    for (Bytes& t : telegrams) {
        // Skips frames too short to reach the records plus checksum and stop byte, and frames
        // whose byte 6 is neither 0x72 nor 0x76. This is the same guard as in with_address.
        if (t.size() < scan::offset_records + 2 || (t[6] != 0x72 && t[6] != 0x76)) continue;
        for (const auto& [offset, value] : bytes)
            t[offset] = value;
        // The checksum sits at size-2 and sums the bytes from index 4 up to it. Example: in a
        // 30-byte frame it covers bytes 4 to 27 and is stored at 28. It must be recomputed after
        // any header change.
        t[t.size() - 2] = scan::frame_sum(std::span(t).subspan(4, t.size() - 6));
    }
    return {};
}

} // namespace

// Example: 70 bytes at the default limit print 64 pairs followed by " ... (70 bytes)".
std::string hex_text(const Bytes& bytes, std::size_t max_bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < max_bytes; ++i) {
        if (i) out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    if (bytes.size() > max_bytes) out += " ... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

// Appends to out without clearing it. Line numbers count every line, including blank and comment
// lines, so errors point at the real line of the file.
std::string parse_telegrams(std::string_view text, std::string_view name, std::vector<Bytes>& out) {
    std::size_t line_no = 0;
    while (!text.empty()) {
        ++line_no;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // After the last newline the rest is empty and the loop ends, so a trailing newline adds
        // no extra line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Everything from '#' to the end of the line is dropped before parsing.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);

        const std::string where = std::string(name) + ", line " + std::to_string(line_no);
        Bytes bytes;
        const HexBytes hex = parse_hex_bytes(line, bytes);
        if (hex.fault == HexBytes::Fault::NotHex)
            return where + ": '" + std::string(1, hex.offending) + "' is not a hexadecimal digit";
        if (hex.fault == HexBytes::Fault::OddDigits) return where + ": odd number of hexadecimal digits";
        // Blank and comment-only lines are skipped.
        if (bytes.empty()) continue;
        // One line failing is_valid_telegram fails the whole file.
        if (!scan::is_valid_telegram(bytes))
            return where + ": not a valid M-Bus reply telegram (long frame, checksum)";
        out.push_back(std::move(bytes));
    }
    return {};
}

// Works on its own copy of the telegram.
Bytes with_address(Bytes t, std::uint8_t primary, std::uint32_t identification) {
    if (t.size() < scan::offset_records + 2 || (t[6] != 0x72 && t[6] != 0x76)) return t;
    t[scan::offset_a_field] = primary;
    for (int i = 0; i < 4; ++i)
        t[scan::offset_identification + i] = static_cast<std::uint8_t>(identification >> (8 * i));
    t[t.size() - 2] = scan::frame_sum(std::span(t).subspan(4, t.size() - 6));
    return t;
}

Loaded<LineDescription> parse_line(std::string_view json, const std::filesystem::path& base_dir,
                                   std::string_view name) {
    LineDescription line;
    const auto fail = [](std::string message) {
        return Loaded<LineDescription>::failure(std::move(message));
    };
    const std::string file(name);
    // Parses with exceptions off, so invalid JSON comes back as a discarded value instead of
    // throwing.
    Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        return fail(file + ": not valid JSON");
    }
    if (!doc.is_object() || !doc.contains("slaves") || !doc["slaves"].is_array()) {
        return fail(file + ": expected an object with an array \"slaves\"");
    }
    // At the top level only "slaves" and "comment" are allowed.
    if (auto e = check_keys(doc, {"slaves", "comment"}, file); !e.empty()) {
        return fail(e);
    }
    std::size_t n = 0;
    for (const Json& s : doc["slaves"]) {
        ++n;
        // Slaves are numbered from 1 in messages.
        const std::string where = file + ", slave " + std::to_string(n);
        if (!s.is_object()) {
            return fail(where + ": expected an object");
        }
        if (auto e = check_keys(s,
                                {"name", "primary", "id", "baud", "manufacturer", "version", "medium",
                                 "telegrams", "mute", "garble_once", "silent_after_last", "comment"},
                                where);
            !e.empty()) {
            return fail(e);
        }
        SimSlave slave;
        if (s.contains("name")) {
            if (!s["name"].is_string()) {
                return fail(where + ": \"name\" must be a text");
            }
            slave.name = s["name"].get<std::string>();
        }
        // Checked as long long before the cast, so huge values are rejected rather than truncated.
        if (!s.contains("primary") || !s["primary"].is_number_integer() ||
            s["primary"].get<long long>() < 0 || s["primary"].get<long long>() > 250) {
            return fail(where + ": \"primary\" must be an address from 0 to 250");
        }
        slave.primary = static_cast<std::uint8_t>(s["primary"].get<int>());
        // The id must be a string, so leading zeros survive and a bare JSON number is rejected.
        if (!s.contains("id") || !s["id"].is_string() ||
            !parse_identification(s["id"].get<std::string>(), slave.identification)) {
            return fail(where +
                        ": \"id\" must be the identification number as 1 to 8 digits in quotes (0-9, A-E)");
        }
        if (!s.contains("telegrams") || !s["telegrams"].is_array() || s["telegrams"].empty()) {
            return fail(where + ": \"telegrams\" must list at least one telegram file");
        }
        for (const Json& f : s["telegrams"]) {
            if (!f.is_string()) {
                return fail(where + ": \"telegrams\" must list file names");
            }
            // File names are taken relative to base_dir, the directory of the description.
            const std::filesystem::path path = base_dir / utf8_path(f.get<std::string>());
            const Loaded<std::string> text = read_file(path);
            // A read error passes on read_file's own message; a file that is not found gets
            // "cannot read".
            if (text.failed()) return fail(where + ": " + text.message());
            if (!text.found()) return fail(where + ": cannot read \"" + path_utf8(path) + "\"");
            std::vector<Bytes> telegrams;
            if (auto e = parse_telegrams(text.value(), path_utf8(path), telegrams); !e.empty()) {
                return fail(e);
            }
            // Telegrams from all files are appended in the order listed, each stamped with this
            // slave's address and number.
            for (Bytes& t : telegrams)
                slave.telegrams.push_back(with_address(std::move(t), slave.primary, slave.identification));
        }
        // Runs after every file is read, so the overrides reach all telegrams and their checksums
        // are recomputed again.
        if (auto e = read_device(s, where, slave.telegrams); !e.empty()) {
            return fail(e);
        }
        // Files holding only comments or blank lines pass parse_telegrams, so an empty list is
        // caught here.
        if (slave.telegrams.empty()) {
            return fail(where + ": its telegram files hold no telegram");
        }
        if (s.contains("mute")) {
            if (!s["mute"].is_boolean()) return fail(where + ": \"mute\" must be true or false");
            slave.mute = s["mute"].get<bool>();
        }
        if (s.contains("silent_after_last")) {
            if (!s["silent_after_last"].is_boolean())
                return fail(where + ": \"silent_after_last\" must be true or false");
            slave.silent_after_last = s["silent_after_last"].get<bool>();
        }
        if (s.contains("garble_once")) {
            const Json& g = s["garble_once"];
            // Checked against the total across all files, counting from 1. This is why it must
            // come after the telegrams are loaded.
            if (!g.is_number_integer() || g.get<long long>() < 1 ||
                static_cast<std::size_t>(g.get<long long>()) > slave.telegrams.size())
                return fail(where + ": \"garble_once\" must be the number of one of its telegrams, 1 to " +
                            std::to_string(slave.telegrams.size()));
            slave.garble_once = static_cast<std::size_t>(g.get<long long>());
        }
        if (s.contains("baud")) {
            const Json& b = s["baud"];
            // The value is cast to int32 before is_mbus_baud decides.
            if (!b.is_number_integer() || !scan::is_mbus_baud(static_cast<std::int32_t>(b.get<long long>())))
                return fail(where + ": \"baud\" must be an M-Bus baud rate (300 to 38400)");
            slave.baud = static_cast<std::uint32_t>(b.get<long long>());
        }
        line.slaves.push_back(std::move(slave));
    }
    // Succeeds only once every slave has parsed; any fault discards the whole line.
    return Loaded<LineDescription>::read(std::move(line));
}

Loaded<LineDescription> load_line(const std::filesystem::path& description) {
    // The simulator has nothing to simulate without its line: a missing description is a failure too.
    const Loaded<std::string> text = read_file(description);
    if (text.failed()) return Loaded<LineDescription>::failure(text.message());
    if (!text.found())
        return Loaded<LineDescription>::failure("cannot read \"" + path_utf8(description) + "\"");
    // The description's parent directory becomes the base for its telegram file names.
    return parse_line(text.value(), description.parent_path(), path_utf8(description));
}

} // namespace gw::sim
