#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/decoder/result_texts.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "sim/line_description.hpp"

namespace gw::test {

// The line of examples/demo-line.
inline sim::LineDescription demo_line() {
    auto load = sim::load_line(GW_DEMO_LINE);
    if (load.failed()) throw std::runtime_error(load.message());
    return load.value();
}

// The texts of a slave's tree: its line and its variables' lines.
inline std::vector<std::string> tree(const scan::ScannedMeter& s) {
    std::vector<std::string> out{scan::meter_line(s)};
    for (const auto& v : s.values)
        out.push_back(scan::variable_line(v));
    return out;
}

// What reading each meter of the line (up to three telegrams) gives, by identification number.
inline std::map<std::string, scan::ScannedMeter> expected_slaves(const sim::LineDescription& line) {
    std::map<std::string, scan::ScannedMeter> out;
    for (const auto& slave : line.slaves) {
        scan::ScannedMeterList list;
        for (std::size_t t = 0; t < slave.telegrams.size() && t < 3; ++t)
            scan::decode_slave_telegram(list, slave.telegrams[t], t == 0);
        out[list.front().secondary_address] = list.front();
    }
    return out;
}

} // namespace gw::test
