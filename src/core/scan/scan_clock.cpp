/*
 * Real-time clock for the engine, scaled by a speed factor.
 */
#include "core/scan/scan_clock.hpp"

#include <thread>

namespace gw::scan {

SteadyClock::SteadyClock(double speed)
    : speed_(speed > 0 ? speed : 1.0), start_(std::chrono::steady_clock::now()) {}

std::uint32_t SteadyClock::tick_ms() {
    const auto real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_);
    // Scaled milliseconds since construction, cut to 32 bits so the counter wraps: at speed 2,
    // 1000 real ms give tick 2000.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(real.count() * speed_));
}

void SteadyClock::sleep_ms(std::uint32_t ms) {
    // At speed 4, sleep_ms(800) waits 200 real ms.
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms / speed_));
}

} // namespace gw::scan
