#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "scan/mbus_records.hpp"

namespace gw::cli {

// The Scan & Decode result tree of one slave, as `decode` prints it.
void print_slave_tree(std::ostream& out, const scan::TSlave_MBus& s);

struct ScanJsonSummary {
    std::string_view scan; // "primary" or "secondary"
    bool interrupted = false;
    std::vector<std::string> collisions; // identification numbers
    std::uint64_t foreign = 0, oversize = 0, late = 0;
};

// The document `scan --json` prints: {"scan", "interrupted", "slaves": [{"slave", "variables"}],
// "collisions", "ignored_datagrams"}, with slaves and variables written as `decode --json` writes them.
std::string scan_json(const scan::SlaveList& slaves, const ScanJsonSummary& summary);

} // namespace gw::cli
