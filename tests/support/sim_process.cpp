#include "support/sim_process.hpp"

#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include "support/programs.hpp"

namespace gw::test {

namespace {

// 2 .. 251 in an order that differs between test processes and between calls.
unsigned next_host() {
    static std::atomic<unsigned> counter{0};
    const unsigned k = static_cast<unsigned>(::getpid()) * 7919u + 37u * counter.fetch_add(1);
    return 2 + k % 250;
}

} // namespace

SimProcess::SimProcess(const std::filesystem::path& line, const std::vector<std::string>& options,
                       const std::filesystem::path& log_file) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        address_ = "127.0.0." + std::to_string(next_host());
        std::vector<std::string> args{line.string(), "--bind", address_ + ":10000"};
        args.insert(args.end(), options.begin(), options.end());
        Process::Options o;
        o.error_file = log_file;
        process_.emplace(sim_program(), args, o);
        const auto ready = process_->read_line(std::chrono::seconds(30));
        if (ready && ready->starts_with("gatewright-sim: listening on")) return;
        process_.reset(); // the address is taken: try another
    }
    throw std::runtime_error("gatewright-sim finds no free loopback address");
}

std::string silent_loopback_address() {
    // The simulators of the tests take 127.0.0.x.
    return "127.0.1." + std::to_string(next_host());
}

} // namespace gw::test
