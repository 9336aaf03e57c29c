#pragma once

#include <array>
#include <string>

#include "core/decoder/mbus_records.hpp"
#include "core/decoder/output_buffer.hpp"

namespace gw::scan {

// The texts of the scan result tree: one line per slave, one per variable, twelve details per variable.
std::string meter_line(const ScannedMeter& slave);
std::string variable_line(const DecodedValue& var);
std::array<std::string, 12> variable_details(const DecodedValue& var);

// "<description> (U<subunit>S<storage>T<tariff>)", as in the variable line and the saved description.
std::string variable_description(const DecodedValue& var);

// The whole tree of a slave as text, one line per node ended by "\n", indented by two blanks per depth:
// the slave line, then each variable line followed by its details.
void append_result_tree(OutputBuffer& out, const ScannedMeter& slave);

} // namespace gw::scan
