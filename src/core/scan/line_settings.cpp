/*
 * Maps the configuration's baud position and parity code onto line settings, keeping each default
 * whose code is out of range.
 */
#include "core/scan/line_settings.hpp"

#include <array>

namespace gw::scan {

LineSettings line_settings(const ParGen& pargen) {
    static constexpr std::array<std::int32_t, 8> bauds{300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
    LineSettings s;
    // Meter_Baud is a position in the list: 3 gives 2400 and 7 gives 38400, while -1 or 8 keeps
    // the default.
    if (pargen.Meter_Baud >= 0 && pargen.Meter_Baud < static_cast<int>(bauds.size()))
        s.baud = bauds[static_cast<std::size_t>(pargen.Meter_Baud)];
    if (const auto parity = parity_from_device_code(pargen.Meter_Par)) s.parity = *parity;
    return s;
}

} // namespace gw::scan
