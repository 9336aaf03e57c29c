#pragma once

#include <string>
#include <vector>

#include "core/decoder/mbus_records.hpp"
#include "core/lang/language_table.hpp"

namespace gw::scan {

// Meters of one scan that answer one identification number: the search told them apart by manufacturer,
// version and medium, but the converter selects its meters by the number alone.
struct SharedNumber {
    std::string identification;
    std::vector<std::size_t> meters; // indexes in the scan's list, in its order
};

std::vector<SharedNumber> shared_numbers(const ScannedMeterList& meters);

// "55555555 GWR 01 07": identification number, manufacturer, version and medium in hexadecimal.
std::string full_secondary_address(const ScannedMeter& meter);

// The device-list line that reports them side by side: "ID = 55555555", a tab, then the full secondary
// addresses between texts 2520 and 2521.
std::string shared_number_line(const SharedNumber& shared, const ScannedMeterList& meters,
                               const LanguageTable& texts);

} // namespace gw::scan
