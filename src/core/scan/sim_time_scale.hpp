#pragma once

#include <chrono>
#include <mutex>
#include <string_view>

#include "core/scan/scan_clock.hpp"

namespace gw::scan {

// How much faster than real time a scan may run: the whole number 1..1000 in
// GATEWRIGHT_SIM_TIME_SCALE, only towards a loopback address (where only the simulator answers),
// never towards real meters; 1 otherwise.
double sim_time_scale(std::string_view converter_address);

// Real time at a speed chosen before each scan (see SteadyClock); the ticks never jump back when the
// speed changes. Safe to call from the engine's thread while another thread sets the speed.
class ScaledClock final : public Clock {
public:
    void set_speed(double speed);
    std::uint32_t tick_ms() override;
    void sleep_ms(std::uint32_t ms) override;

private:
    using Steady = std::chrono::steady_clock;
    double ticks_at(Steady::time_point t) const;

    mutable std::mutex mutex_;
    double speed_ = 1.0;
    Steady::time_point base_time_ = Steady::now();
    double base_ticks_ = 0;
};

} // namespace gw::scan
