#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/decoder/mbus_records.hpp"

namespace gw::cli {

struct ScanJsonSummary {
    std::string_view scan; // "primary" or "secondary"
    bool interrupted = false;
    std::vector<std::string> collisions; // identification numbers
    // Meters sharing an identification number: the number and their full secondary addresses. The key
    // is written only when there are any.
    std::vector<std::pair<std::string, std::vector<std::string>>> shared_numbers;
    std::uint64_t foreign = 0, oversize = 0, late = 0;
    // Of a scan over several rates, per slave: the rates it answered at ("baud", the first, and
    // "bauds"); left empty otherwise.
    std::vector<std::vector<std::int32_t>> bauds;
};

// The scan's output goes to `out` in blocks as it is written, never as one whole text: a line of meters
// that answer with every record they can hold would otherwise need its output in memory beside it.

// The Scan & Decode result tree of each slave, as `decode` prints it.
void write_slave_trees(std::ostream& out, const scan::ScannedMeterList& slaves);

// The document `scan --json` prints: {"scan", "interrupted", "slaves": [{"slave", "variables"}],
// "collisions", ["shared_numbers": [{"id", "meters"}],] "ignored_datagrams"}, and "baud" and "bauds" beside
// "slave" after a scan over several rates, with slaves and variables written as `decode --json` writes them.
void write_scan_json(std::ostream& out, const scan::ScannedMeterList& slaves, const ScanJsonSummary& summary);

// "=== 300 baud ===": the heading of one rate's part of a scan over several rates.
std::string rate_heading(std::int32_t baud);

// The trees of a scan over several rates, under a heading per rate: each meter under the first rate
// it answered at, with the others it answered at after its tree.
void write_trees_by_rate(std::ostream& out, const scan::ScannedMeterList& slaves,
                         const std::vector<std::vector<std::int32_t>>& bauds);

} // namespace gw::cli
