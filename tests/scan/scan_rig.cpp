/*
 * Builds a simulated line from LineSlave entries: each slave keeps its primary address and
 * identification, and each hex record string becomes one telegram whose header carries those same
 * two values.
 */
#include "scan_rig.hpp"

#include "sim/line_description.hpp"
#include "telegram_builder.hpp"

namespace gw::test {

sim::LineDescription make_line(const std::vector<LineSlave>& slaves) {
    sim::LineDescription line;
    for (const LineSlave& s : slaves) {
        sim::SimSlave slave;
        slave.primary = s.primary;
        slave.identification = s.identification;
        for (const std::string& records : s.records) {
            Header h;
            h.a_field = s.primary;
            h.identification = s.identification;
            slave.telegrams.push_back(telegram(records, h));
        }
        line.slaves.push_back(std::move(slave));
    }
    return line;
}

} // namespace gw::test
