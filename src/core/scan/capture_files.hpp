#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/common/result.hpp"
#include "core/decoder/mbus_records.hpp"
#include "core/scan/parity.hpp"
#include "core/scan/scan_capture.hpp"
#include "core/scan/scan_request.hpp"

namespace gw::scan {

// A capture is a directory: `datagrams.log`, every datagram with its time; `line.json`, the meters found
// as a line description the simulator replays; `meter_001.hex` ..., each meter's reply telegrams.
inline constexpr std::string_view capture_line_file = "line.json";
inline constexpr std::string_view capture_log_file = "datagrams.log";

// What the capture's files say of the scan.
struct CaptureHeader {
    std::string started_utc; // "2026-12-13T19:20:05Z"
    std::string converter_address;
    ScanType type = ScanType::Primary;
    std::int32_t baud = 2400;
    Parity parity = Parity::Even;
};

CaptureHeader capture_header(const ScanRequest& request, std::string started_utc);

// The current time as "YYYY-MM-DDTHH:MM:SSZ".
std::string utc_time_now();

// Whether `dir` can take a capture: it does not exist yet, is empty, or holds an earlier capture (only the
// files a capture writes), which the new one replaces. Else the message says why not.
Status check_capture_directory(const std::filesystem::path& dir);

// The file of the `index`-th meter (from 0): "meter_001.hex".
std::string capture_meter_file(std::size_t index);

// The files' contents.
std::string capture_log_text(const ScanCapture& capture, const CaptureHeader& header);
std::string capture_meter_text(const ScannedMeter& meter, const std::vector<Frame>& telegrams,
                               std::size_t index);
std::string capture_line_text(const ScannedMeterList& meters, const ScanCapture& capture,
                              const CaptureHeader& header);

// Writes the capture into `dir` (created when missing) as one set: every file is complete before any is
// replaced; meter files of an earlier capture that the new one has not are removed afterwards.
Status write_capture(const std::filesystem::path& dir, const ScanCapture& capture,
                     const ScannedMeterList& meters, const CaptureHeader& header);

} // namespace gw::scan
