#pragma once

#include <chrono>
#include <cstdint>

namespace gw::scan {

// The millisecond tick counter and the sleeps of the scan engine. The counter is 32 bits wide and
// wraps around; the engine compares ticks by their unsigned difference only.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t tick_ms() = 0;
    virtual void sleep_ms(std::uint32_t ms) = 0;
};

// Real time. A `speed` above 1 makes time pass faster for the engine (a sleep of 800 ms lasts 800 /
// speed real milliseconds and the ticks advance `speed` times faster): only for demonstrations and
// tests against the simulator, never towards real meters.
class SteadyClock final : public Clock {
public:
    explicit SteadyClock(double speed = 1.0);
    std::uint32_t tick_ms() override;
    void sleep_ms(std::uint32_t ms) override;

private:
    double speed_;
    std::chrono::steady_clock::time_point start_;
};

// Time that moves only when the engine sleeps, so that a whole scan runs in a few milliseconds.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t tick_ms() override { return now_; }
    void sleep_ms(std::uint32_t ms) override {
        now_ += ms;
        elapsed_ += ms;
    }

    // Milliseconds since the clock was made, without the 32-bit wrap.
    std::uint64_t elapsed() const { return elapsed_; }

private:
    std::uint32_t now_;
    std::uint64_t elapsed_ = 0;
};

} // namespace gw::scan
