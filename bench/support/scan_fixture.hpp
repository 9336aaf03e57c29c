#pragma once

// Telegrams of the scan tests' fixtures, for the decoder benchmarks.
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common/hex_digits.hpp"

namespace gw::bench {

// The first line of tests/fixtures/scan/`name` as bytes (GW_SCAN_FIXTURES names the folder).
inline std::vector<std::uint8_t> scan_fixture(const char* name) {
    std::ifstream in(std::string(GW_SCAN_FIXTURES) + "/" + name);
    std::string line;
    std::vector<std::uint8_t> bytes;
    if (!std::getline(in, line) || !parse_hex_bytes(line, bytes).ok())
        throw std::runtime_error(std::string("missing or damaged fixture ") + name);
    return bytes;
}

} // namespace gw::bench
