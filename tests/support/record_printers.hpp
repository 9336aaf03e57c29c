#pragma once

// How GoogleTest prints the document records: every field by name, so that a failed comparison shows
// which one differs. Include this wherever such records are compared (the printers are found by
// argument-dependent lookup, and every comparison of a record should see the same printer).
#include <ostream>

#include <gtest/gtest.h>

#include "core/bacnet/bdt_table.hpp"
#include "core/comm/pargen.hpp"
#include "core/mbus/network_model.hpp"
#include "core/decoder/mbus_records.hpp"

namespace gw {

void PrintTo(const ParGen& p, std::ostream* os);
void PrintTo(const KeptFromDocument& k, std::ostream* os);
void PrintTo(const MeterValue& v, std::ostream* os);
void PrintTo(const Meter& n, std::ostream* os);
void PrintTo(const BdtTable& t, std::ostream* os);

namespace scan {
void PrintTo(const DecodedValue& v, std::ostream* os);
void PrintTo(const ScannedMeter& s, std::ostream* os);
} // namespace scan

namespace test {
// The tables hold the same rows; otherwise the rows that differ, with their columns named.
::testing::AssertionResult same_table(const BdtTable& actual, const BdtTable& expected);
} // namespace test

} // namespace gw
