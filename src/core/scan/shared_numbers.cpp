/*
 * Finds meters of one scan that share an identification number and renders them as one device-list
 * line: shared_numbers groups indexes by comparing each meter with those after it, and
 * shared_number_line then prints each grouped meter through full_secondary_address.
 */
#include "core/scan/shared_numbers.hpp"

#include <cstdio>

#include "core/lang/messages.hpp"

namespace gw::scan {

std::vector<SharedNumber> shared_numbers(const ScannedMeterList& meters) {
    std::vector<SharedNumber> out;
    // Marks meters already placed in a group, so each index joins at most one group.
    std::vector<bool> taken(meters.size(), false);
    for (std::size_t i = 0; i < meters.size(); ++i) {
        if (taken[i]) continue;
        SharedNumber shared{meters[i].secondary_address, {i}};
        for (std::size_t j = i + 1; j < meters.size(); ++j)
            if (!taken[j] && meters[j].secondary_address == meters[i].secondary_address) {
                taken[j] = true;
                shared.meters.push_back(j);
            }
        // Numbers held by one meter only are dropped; e.g. addresses A, B, A give one group with
        // indexes 0 and 2.
        if (shared.meters.size() > 1) out.push_back(std::move(shared));
    }
    return out;
}

std::string full_secondary_address(const ScannedMeter& m) {
    // Sixteen bytes hold the space, two hex pairs and the terminator; masking to 0xFF keeps each
    // field to two digits.
    char tail[16];
    std::snprintf(tail, sizeof tail, " %02X %02X", static_cast<unsigned>(m.version) & 0xFF,
                  static_cast<unsigned>(m.medium) & 0xFF);
    return m.secondary_address + " " + m.manufacturer_text + tail;
}

std::string shared_number_line(const SharedNumber& shared, const ScannedMeterList& meters,
                               const LanguageTable& texts) {
    std::string line = "ID = " + shared.identification + "\t" + texts[msg::ScanSharedNumber];
    for (std::size_t k = 0; k < shared.meters.size(); ++k) {
        if (k) line += ", ";
        line += full_secondary_address(meters[shared.meters[k]]);
    }
    return line + texts[msg::ScanSharedNumberEnd];
}

} // namespace gw::scan
