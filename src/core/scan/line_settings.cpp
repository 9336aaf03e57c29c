#include "core/scan/line_settings.hpp"

#include <array>

namespace gw::scan {

LineSettings line_settings(const ParGen& pargen) {
    static constexpr std::array<std::int32_t, 8> bauds{300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
    // The document lists the parities none, odd, even; the scan none, even, odd.
    static constexpr std::array<int, 3> parities{0, 2, 1};
    LineSettings s;
    if (pargen.Meter_Baud >= 0 && pargen.Meter_Baud < static_cast<int>(bauds.size()))
        s.baud = bauds[static_cast<std::size_t>(pargen.Meter_Baud)];
    if (pargen.Meter_Par >= 0 && pargen.Meter_Par < static_cast<int>(parities.size()))
        s.parity = parities[static_cast<std::size_t>(pargen.Meter_Par)];
    return s;
}

} // namespace gw::scan
