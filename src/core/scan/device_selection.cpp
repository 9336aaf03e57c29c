/*
 * Checks a reply telegram's manufacturer, version and medium bytes against a device mask, where a
 * mask entry of -1 accepts any byte.
 */
#include "core/scan/device_selection.hpp"

#include "core/decoder/slave_telegram.hpp"

namespace gw::scan {

bool matches_device(std::span<const std::uint8_t> telegram, const DeviceMask& mask) {
    // A telegram too short to hold the medium byte can match only the all-wildcard mask.
    if (telegram.size() <= offset_medium) return mask == any_device;
    const std::uint8_t bytes[4] = {telegram[offset_manufacturer], telegram[offset_manufacturer + 1],
                                   telegram[offset_version], telegram[offset_medium]};
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i] >= 0 && mask[i] != bytes[i]) return false;
    return true;
}

} // namespace gw::scan
