/*
 * Picks a simulation speed from the environment and provides a clock whose ticks and sleeps run at
 * that speed. ScaledClock keeps a base pair of real time and tick value and extrapolates from it,
 * so a change of speed rebases instead of rescaling time already counted.
 */
#include "core/scan/sim_time_scale.hpp"

#include <cstdint>
#include <cstdlib>
#include <thread>

#include "core/bacnet/ipv4.hpp"
#include "core/common/parse_int.hpp"

namespace gw::scan {

double sim_time_scale(std::string_view converter_address) {
    const char* env = std::getenv("GATEWRIGHT_SIM_TIME_SCALE");
    if (!env || !*env) return 1.0;
    const Ipv4Check ip = check_ipv4(converter_address);
    const auto scale = parse_int_in(env, 1, 1000);
    if (!ip.valid || ip.octets[0] != 127 || !scale) return 1.0;
    return static_cast<double>(*scale);
}

double ScaledClock::ticks_at(Steady::time_point t) const {
    return base_ticks_ + std::chrono::duration<double, std::milli>(t - base_time_).count() * speed_;
}

void ScaledClock::set_speed(double speed) {
    std::lock_guard lock(mutex_);
    const auto now = Steady::now();
    // Taking the ticks at the old speed before storing the new one keeps the count continuous; a
    // speed that is not positive becomes 1.
    base_ticks_ = ticks_at(now);
    base_time_ = now;
    speed_ = speed > 0 ? speed : 1.0;
}

std::uint32_t ScaledClock::tick_ms() {
    std::lock_guard lock(mutex_);
    // The counter is 32 bits wide and wraps around.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks_at(Steady::now())));
}

void ScaledClock::sleep_ms(std::uint32_t ms) {
    double speed;
    {
        std::lock_guard lock(mutex_);
        speed = speed_;
    }
    // The wait shrinks by the speed: 500 ms at speed 10 sleeps 50 ms of real time.
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms / speed));
}

} // namespace gw::scan
