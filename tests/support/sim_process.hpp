#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace gw::test {

// gatewright-sim serving a line description on a loopback address of its own (127.0.0.x, port 10000),
// chosen among those free, so that tests running side by side never talk to each other's converter.
// Ended, by its own id, when the object goes.
class SimProcess {
public:
    // Standard error (the log of -v) goes to `log_file` when one is named.
    explicit SimProcess(const std::filesystem::path& line, const std::vector<std::string>& options = {},
                        const std::filesystem::path& log_file = {});

    const std::string& address() const { return address_; }
    // Sends the simulator a signal (SIGSTOP: a converter that stops answering; SIGCONT: it answers again).
    void signal(int sig) { process_->signal(sig); }
    // The last octet, for a window's fourth address field.
    std::string last_octet() const { return address_.substr(address_.rfind('.') + 1); }

private:
    std::string address_;
    std::optional<Process> process_;
};

// A loopback address on which nothing listens: a converter that never answers.
std::string silent_loopback_address();

} // namespace gw::test
