/*
 * Writes a scan's capture into a directory as three kinds of file. One is a log of every datagram
 * with time, direction, peer and hex bytes. Another is one hex file per meter that replied,
 * holding its telegrams. The last is a JSON list of those meters for replay. write_capture first
 * checks that the directory holds only capture files or their leftovers, then writes all files
 * through one write_files_atomic call, then removes meter files that this capture did not write.
 * The index i ties each meter, its entry in capture.telegrams() and its file name together.
 */
#include "core/scan/capture_files.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "core/common/atomic_file.hpp"
#include "core/common/paths.hpp"
#include "core/decoder/output_buffer.hpp"
#include "core/decoder/result_json.hpp"
#include "core/decoder/slave_telegram.hpp"

namespace gw::scan {

namespace fs = std::filesystem;

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// Uppercase hex pairs separated by single blanks, none trailing: {0x0A, 0xFF} gives "0A FF"; an
// empty span appends nothing.
void append_hex(std::string& out, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ' ';
        out += hex_digits[bytes[i] >> 4];
        out += hex_digits[bytes[i] & 15];
    }
}

std::string hex8(std::uint32_t v) {
    char s[9];
    std::snprintf(s, sizeof s, "%08X", static_cast<unsigned>(v));
    return s;
}

std::string hex2(unsigned v) {
    char s[3];
    // Masked to the low byte so the result always fits two digits: 0x1A3 gives "A3".
    std::snprintf(s, sizeof s, "%02X", v & 0xFF);
    return s;
}

// A converter's command or reply as text, when it is one: printable characters, CR and LF.
bool is_text(std::span<const std::uint8_t> bytes) {
    // An empty datagram is not shown as text, so the log never adds empty quotes.
    if (bytes.empty()) return false;
    for (std::uint8_t b : bytes)
        if (!(b >= 0x20 && b < 0x7F) && b != '\r' && b != '\n') return false;
    return true;
}

std::string shown_text(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (std::uint8_t b : bytes)
        out += b == '\r'   ? std::string("\\r")
               : b == '\n' ? std::string("\\n")
                           : std::string(1, static_cast<char>(b));
    return out;
}

// The identification number as the meter sends it (BCD, least significant byte first).
std::uint32_t telegram_identification(const Frame& t) {
    std::uint32_t id = 0;
    // Reads the four bytes from the highest offset down, so the last one received becomes most
    // significant. Bytes 78 56 34 12 give 0x12345678, which hex8 prints as "12345678", the BCD
    // digits in reading order.
    for (int i = 3; i >= 0; --i)
        id = id << 8 | t[offset_identification + static_cast<std::size_t>(i)];
    return id;
}

// Whether a telegram says that more data follows in the next one.
bool announces_more(const Frame& telegram) {
    ScannedMeterList scratch;
    // The decoder runs only for its last_telegram verdict; the meter list it fills is discarded.
    return !decode_slave_telegram(scratch, telegram, true).last_telegram;
}

// Printable ASCII only: the name goes into JSON and logs.
std::string plain(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c >= 0x20 && c < 0x7F) out += c;
    return out;
}

std::string scan_words(const CaptureHeader& h) {
    return std::string(h.type == ScanType::Secondary ? "secondary" : "primary") + " scan at " +
           std::to_string(h.baud) + " baud, parity " + std::string(parity_name(h.parity)) +
           ", of the converter at " + plain(h.converter_address) + ", started " + plain(h.started_utc);
}

bool is_meter_file(std::string_view name) {
    // Exactly 13 characters: "meter_", three digits, ".hex". So "meter_007.hex" matches and
    // "meter_7.hex" does not.
    if (name.size() != 13 || name.substr(0, 6) != "meter_" || name.substr(9) != ".hex") return false;
    for (char c : name.substr(6, 3))
        if (c < '0' || c > '9') return false;
    return true;
}

bool is_capture_file(std::string_view name) {
    return name == capture_line_file || name == capture_log_file || is_meter_file(name);
}

// A temporary or lock file that an earlier write of a capture's file left beside it.
bool is_leftover_of_capture_file(std::string_view name) {
    // Accepts ".name.tmp", ".name.lock" and, for .tmp only, ".name.x.tmp", where name is a capture
    // file: ".meter_001.hex.tmp" and ".meter_001.hex.x.tmp" both count.
    if (name.size() < 2 || name[0] != '.') return false;
    const std::string_view rest = name.substr(1);
    for (std::string_view end : {std::string_view(".tmp"), std::string_view(".lock")}) {
        // A name that is only the ending is skipped, so base is never empty.
        if (rest.size() <= end.size() || rest.substr(rest.size() - end.size()) != end) continue;
        const std::string_view base = rest.substr(0, rest.size() - end.size());
        if (is_capture_file(base)) return true;
        const auto dot = base.rfind('.');
        if (end == ".tmp" && dot != std::string_view::npos && is_capture_file(base.substr(0, dot)))
            return true;
    }
    return false;
}

} // namespace

CaptureHeader capture_header(const ScanRequest& request, std::string started_utc) {
    return {std::move(started_utc), request.converter_address, request.type, request.baud, request.parity};
}

std::string utc_time_now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char s[32];
    std::strftime(s, sizeof s, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return s;
}

std::string capture_meter_file(std::size_t index) {
    char s[32];
    // Numbered from 1 with three-digit padding: index 0 gives meter_001.hex, index 41 gives
    // meter_042.hex.
    std::snprintf(s, sizeof s, "meter_%03zu.hex", index + 1);
    return s;
}

Status check_capture_directory(const fs::path& dir) {
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    // A missing directory is accepted here, because write_capture creates it afterwards.
    if (ec && ec != std::errc::no_such_file_or_directory)
        return Status::failure("\"" + path_utf8(dir) + "\": " + ec.message());
    if (!fs::exists(st)) return {};
    if (!fs::is_directory(st)) return Status::failure("\"" + path_utf8(dir) + "\" is not a directory");
    fs::directory_iterator it(dir, ec);
    if (ec) return Status::failure("\"" + path_utf8(dir) + "\": " + ec.message());
    for (const fs::directory_entry& e : it) {
        const std::string name = path_utf8(e.path().filename());
        // is_regular_file follows links, so the is_symlink test is what refuses a link named like
        // a capture file.
        const bool regular = e.is_regular_file(ec) && !e.is_symlink(ec);
        // Any other entry, subdirectories included, refuses the whole directory.
        if (regular && (is_capture_file(name) || is_leftover_of_capture_file(name))) continue;
        return Status::failure(
            "\"" + path_utf8(dir) + "\" holds \"" + name +
            "\", which is no file of a capture: give a new or empty directory, or one that "
            "holds an earlier capture");
    }
    return {};
}

std::string capture_log_text(const ScanCapture& capture, const CaptureHeader& header) {
    std::string out = "# Datagrams of a " + scan_words(header) + "\n";
    out +=
        "# milliseconds since the start by the scan's clock, > sent to or < received from, length, bytes\n";
    for (const CapturedDatagram& d : capture.datagrams()) {
        char head[64];
        // The time is right-aligned in ten columns, then > for sent or < for received.
        std::snprintf(head, sizeof head, "%10u %c ", static_cast<unsigned>(d.at_ms), d.sent ? '>' : '<');
        out += head;
        out += endpoint_text(d.peer);
        out += ' ' + std::to_string(d.length) + ' ';
        append_hex(out, d.bytes);
        // Fewer kept bytes than the datagram's length mark the line with an ellipsis.
        if (d.bytes.size() < d.length) out += " ...";
        if (is_text(d.bytes)) out += "  \"" + shown_text(d.bytes) + "\"";
        out += '\n';
    }
    if (capture.datagrams_not_kept() > 0)
        out += "# " + std::to_string(capture.datagrams_not_kept()) + " further datagram(s) not kept\n";
    return out;
}

std::string capture_meter_text(const ScannedMeter& meter, const std::vector<Frame>& telegrams,
                               std::size_t index) {
    std::string out = "# Meter " + std::to_string(index + 1) + ": identification number " +
                      plain(meter.secondary_address) + ", manufacturer " + plain(meter.manufacturer_text) +
                      ", version " + std::to_string(meter.version) + ", medium " +
                      hex2(static_cast<unsigned>(meter.medium)) + ", primary address " +
                      std::to_string(meter.primary_address) + "\n";
    for (std::size_t t = 0; t < telegrams.size(); ++t) {
        out += "# telegram " + std::to_string(t + 1) + "\n";
        append_hex(out, telegrams[t]);
        out += '\n';
    }
    return out;
}

std::string capture_line_text(const ScannedMeterList& meters, const ScanCapture& capture,
                              const CaptureHeader& header) {
    OutputBuffer out;
    out.append("{\n  \"comment\": ");
    append_json_string(out, "Captured: the meters found by a " + scan_words(header) +
                                ". Each meter's reply telegrams are in its file, every datagram in " +
                                std::string(capture_log_file) + ".");
    out.append(",\n  \"slaves\": [");
    bool first = true;
    const auto& telegrams = capture.telegrams();
    // Only indices present in both lists, and only meters with telegrams, get an entry. The
    // numbering can therefore skip: with meter 2 silent, the names read "Meter 1" and "Meter 3",
    // matching their file names.
    for (std::size_t i = 0; i < meters.size() && i < telegrams.size(); ++i) {
        if (telegrams[i].empty()) continue;
        const ScannedMeter& m = meters[i];
        // The id and primary address come from the first received telegram, not from the scanned
        // meter's fields.
        const std::string id = hex8(telegram_identification(telegrams[i].front()));
        out.append(first ? "\n    {\"name\": " : ",\n    {\"name\": ");
        first = false;
        append_json_string(out, "Meter " + std::to_string(i + 1) + ", " + id + " " +
                                    plain(m.manufacturer_text) + ", medium " +
                                    hex2(static_cast<unsigned>(m.medium)));
        out.append(", \"primary\": " + std::to_string(telegrams[i].front()[offset_a_field]));
        out.append(", \"id\": \"" + id + "\"");
        out.append(", \"baud\": " + std::to_string(header.baud));
        out.append(", \"telegrams\": [\"" + capture_meter_file(i) + "\"]");
        // The read ended before the meter's last telegram: the replay stops where it did.
        if (announces_more(telegrams[i].back())) out.append(", \"silent_after_last\": true");
        out.append("}");
    }
    // An empty list closes as "[]" on the same line; otherwise the bracket goes on its own line.
    out.append(first ? "]\n}\n" : "\n  ]\n}\n");
    return std::string(out.view());
}

Status write_capture(const fs::path& dir, const ScanCapture& capture, const ScannedMeterList& meters,
                     const CaptureHeader& header) {
    // Checked before anything is created, so a refused directory is left untouched.
    if (Status st = check_capture_directory(dir); st.failed()) return st;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return Status::failure("cannot create \"" + path_utf8(dir) + "\": " + ec.message());

    // Paths and contents are paired by position. The meter loop uses the same bounds and skip test
    // as capture_line_text, so every file named in the JSON is written.
    std::vector<std::string> contents;
    std::vector<fs::path> paths;
    contents.push_back(capture_log_text(capture, header));
    paths.push_back(dir / std::string(capture_log_file));
    contents.push_back(capture_line_text(meters, capture, header));
    paths.push_back(dir / std::string(capture_line_file));
    const auto& telegrams = capture.telegrams();
    for (std::size_t i = 0; i < meters.size() && i < telegrams.size(); ++i) {
        if (telegrams[i].empty()) continue;
        contents.push_back(capture_meter_text(meters[i], telegrams[i], i));
        paths.push_back(dir / capture_meter_file(i));
    }
    std::vector<FileToWrite> files;
    for (std::size_t i = 0; i < paths.size(); ++i)
        files.push_back({paths[i], contents[i]});
    // When this write fails, the stale meter files below are not removed.
    if (Status st = write_files_atomic(files); st.failed()) return st;

    // The earlier capture's meters beyond this one's would be read as part of it.
    std::vector<fs::path> stale;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = path_utf8(e.path().filename());
        if (!is_meter_file(name)) continue;
        bool written = false;
        for (const fs::path& p : paths)
            written = written || p.filename() == e.path().filename();
        // This is a meter file that this capture did not write. For example, an earlier capture of
        // five meters leaves meter_004 and meter_005 when this one found three.
        if (!written) stale.push_back(e.path());
    }
    for (const fs::path& p : stale)
        if (fs::remove(p, ec); ec)
            return Status::failure("cannot remove \"" + path_utf8(p) +
                                   "\" of the earlier capture: " + ec.message());
    return {};
}

} // namespace gw::scan
