#pragma once

#include <cstdint>
#include <optional>

namespace gw::scan {

// How long a scan waits, for lines and converters that need longer time-outs or take a faster pace than
// the fixed ones. Left at their defaults, the scan waits exactly as it always has.
struct ScanPacing {
    std::int32_t extra_timeout_ms = 0;     // added to every time-out, beside the remote scan's 10 s
    std::optional<std::int32_t> pace_ms{}; // the pause before every request; none: the fixed one
};

inline constexpr std::int32_t max_extra_timeout_ms = 60000;
inline constexpr std::int32_t max_pace_ms = 10000;

// The pause before each request: the pace asked for, else `fixed` (500 ms primary, 800 ms secondary).
constexpr std::uint32_t request_pause(const ScanPacing& pacing, std::uint32_t fixed) {
    return pacing.pace_ms ? static_cast<std::uint32_t>(*pacing.pace_ms) : fixed;
}

} // namespace gw::scan
