#pragma once

#include <cstdint>

namespace gw::scan {

// The pacing of a scan is part of its behaviour towards the meters.
inline constexpr std::uint32_t step_pause_ms = 40;       // between two steps while scanning
inline constexpr std::uint32_t idle_pause_ms = 10;       // between two looks at the start flag
inline constexpr std::uint32_t primary_pause_ms = 500;   // before every request of the primary scan
inline constexpr std::uint32_t secondary_pause_ms = 800; // before every request of the secondary scan

inline constexpr std::int32_t timeout_base_ms = 400;
inline constexpr std::int32_t remote_extra_ms = 10000; // added to every time-out of a remote scan

// Time-outs in milliseconds; `extra` is 0 or remote_extra_ms. Baud rates are positive.
constexpr std::int32_t command_timeout(std::int32_t extra) {
    return 1000 + extra;
}
// SND_NKE, application reset and selection: the single-character acknowledgement.
constexpr std::int32_t short_timeout(std::int32_t baud, std::int32_t extra) {
    return 330000 / baud + 50 + timeout_base_ms + extra;
}
// REQ_UD2: a long frame of up to 261 bytes.
constexpr std::int32_t long_timeout(std::int32_t baud, std::int32_t extra) {
    return 3245000 / baud + 50 + timeout_base_ms + extra;
}

// More than `timeout` ms since `start` on the 32-bit tick counter, across its wrap-around.
constexpr bool timed_out(std::uint32_t now, std::uint32_t start, std::int32_t timeout) {
    return static_cast<std::uint32_t>(now - start) > static_cast<std::uint32_t>(timeout);
}

} // namespace gw::scan
