#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/common/result.hpp"

namespace gw::report {

// What a scan capture (`scan --capture DIR`) recorded of one meter at commissioning: its reply telegrams
// and the values they held, decoded as Scan & Decode shows them.
struct CapturedValue {
    std::string quantity; // the value's type of data, with its unit
    std::string value;
    long long storage_number = 0;
    long tariff = 0;
    int subunit = 0;
};

struct CapturedMeter {
    std::string file; // meter_001.hex
    int primary_address = 0;
    std::string identification; // as the scan shows it: "12345678"
    std::string manufacturer;
    std::vector<std::string> telegrams; // hexadecimal, as captured
    std::vector<CapturedValue> values;
};

// Reads the meters' telegram files of the capture in `dir` (meter_001.hex ...), in file order. A file
// that cannot be read, a line that is not hexadecimal or a telegram that fails the frame check fails with
// a message naming the file and line: a report must not show part of a meter as all it sent.
Loaded<std::vector<CapturedMeter>> read_commissioning_capture(const std::filesystem::path& dir);

} // namespace gw::report
