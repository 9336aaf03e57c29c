#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

#include "scan/mbus_records.hpp"

namespace gw::cli {

using Json = nlohmann::ordered_json;

// The fields of a slave and of a variable under their own names; a variable adds "value", its decoded
// number (null for date/time and text values).
Json slave_json(const scan::TSlave_MBus& s);
Json variable_json(const scan::TVariable_MBus& v);

// The Scan & Decode result tree of one slave, indented by depth: the slave line, two blanks and a
// line per variable, four blanks and its twelve details.
void print_slave_tree(std::ostream& out, const scan::TSlave_MBus& s);

} // namespace gw::cli
