/*
 * Reads a commissioning capture: a directory of meter_*.hex files, each holding one meter's
 * telegrams as lines of hexadecimal text. read_commissioning_capture collects and sorts the file
 * names. read_meter_file then checks each line's telegram, decodes it into a list kept across the
 * file, and copies the first decoded meter's addresses, manufacturer and values into a
 * CapturedMeter. The first file or line that fails ends the whole read with its message.
 */
#include "core/report/commissioning_capture.hpp"

#include <algorithm>
#include <system_error>

#include "core/common/file_read.hpp"
#include "core/common/hex_digits.hpp"
#include "core/common/paths.hpp"
#include "core/decoder/frame_check.hpp"
#include "core/decoder/slave_telegram.hpp"

namespace gw::report {

namespace fs = std::filesystem;

namespace {

// A meter's file holds a few telegrams of at most 261 bytes each, written as text with comments.
constexpr std::uintmax_t MaxMeterFileBytes = 1 << 20;

bool is_meter_file(const fs::path& p) {
    const std::string name = p.filename().string();
    // The prefix and suffix take ten characters, so at least one more is needed: "meter_.hex" is
    // not a meter file.
    return name.size() > 10 && name.starts_with("meter_") && name.ends_with(".hex");
}

std::string trimmed_line(std::string_view line) {
    // Text from "#" on is a comment, and the carriage return of a CRLF line is stripped along with
    // the trailing blanks.
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return std::string(line);
}

Loaded<CapturedMeter> read_meter_file(const fs::path& file) {
    const std::string name = path_utf8(file.filename());
    const Loaded<std::string> text = read_regular_file(file, MaxMeterFileBytes);
    if (!text.found()) return Loaded<CapturedMeter>::failure("cannot read \"" + path_utf8(file) + "\"");
    CapturedMeter meter;
    meter.file = name;
    scan::ScannedMeterList decoded;
    std::vector<std::uint8_t> bytes;
    std::string_view rest = text.value();
    // n counts every line, blank ones included, so the line number in a message matches the file.
    for (std::size_t n = 1; !rest.empty(); ++n) {
        const auto end = rest.find('\n');
        const std::string line = trimmed_line(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) continue;
        const std::string where = "\"" + name + "\", line " + std::to_string(n);
        if (!parse_hex_bytes(line, bytes).ok())
            return Loaded<CapturedMeter>::failure(where + ": not a telegram in hexadecimal");
        if (!scan::is_valid_telegram(bytes))
            return Loaded<CapturedMeter>::failure(where + ": the telegram fails the M-Bus frame check");
        // The last argument is true only for the file's first accepted telegram, since no line has
        // been pushed before it.
        scan::decode_slave_telegram(decoded, bytes, meter.telegrams.empty());
        meter.telegrams.push_back(line);
    }
    if (decoded.empty()) return Loaded<CapturedMeter>::failure("\"" + name + "\" holds no telegram");
    // Only the first meter decoded from the file is kept; any other decoded meter is ignored.
    const scan::ScannedMeter& m = decoded.front();
    meter.primary_address = m.primary_address;
    meter.identification = m.secondary_address;
    meter.manufacturer = m.manufacturer_text;
    for (const scan::DecodedValue& v : m.values)
        meter.values.push_back({std::string(v.type_text), v.value_text,
                                static_cast<long long>(v.storage_number), static_cast<long>(v.tariff),
                                v.subunit});
    return Loaded<CapturedMeter>::read(std::move(meter));
}

} // namespace

Loaded<std::vector<CapturedMeter>> read_commissioning_capture(const fs::path& dir) {
    using Result = Loaded<std::vector<CapturedMeter>>;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return Result::failure("\"" + path_utf8(dir) + "\" is not a capture directory");
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (is_meter_file(it->path())) files.push_back(it->path());
    if (ec) return Result::failure("cannot read \"" + path_utf8(dir) + "\": " + ec.message());
    if (files.empty())
        return Result::failure("\"" + path_utf8(dir) +
                               "\" holds no meter file of a capture (meter_001.hex ...)");
    // Sorting by path puts zero-padded names in number order: meter_002.hex comes before
    // meter_010.hex.
    std::sort(files.begin(), files.end());
    std::vector<CapturedMeter> meters;
    for (const fs::path& f : files) {
        Loaded<CapturedMeter> m = read_meter_file(f);
        // One bad file fails the whole capture, carrying that file's message.
        if (m.failed()) return Result::failure(m);
        meters.push_back(std::move(m.value()));
    }
    return Result::read(std::move(meters));
}

} // namespace gw::report
