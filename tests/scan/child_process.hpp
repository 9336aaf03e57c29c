#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gw::test {

// A program started for a test, its standard output read line by line; ended by its id when the
// object goes.
class ChildProcess {
public:
    // Standard error goes to `stderr_file` when one is named.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env = {}, const std::string& stderr_file = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of standard output; nothing at its end or when none came within `wait`.
    std::optional<std::string> read_line(std::chrono::milliseconds wait);
    // Everything up to the end of standard output.
    std::string read_rest();
    void signal(int sig);
    // Waits for the end; the exit status, or -1 when it did not exit normally.
    int wait();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    bool eof_ = false;
};

// gatewright-sim on a loopback address of its own (127.0.0.x, port 10000), so that tests running at
// the same time do not meet; the address is chosen among those free.
class SimProcess {
public:
    SimProcess(const std::string& line, const std::vector<std::string>& args = {},
               const std::string& log_file = {});
    const std::string& address() const { return address_; }
    ChildProcess& process() { return *child_; }

private:
    std::string address_;
    std::optional<ChildProcess> child_;
};

} // namespace gw::test
