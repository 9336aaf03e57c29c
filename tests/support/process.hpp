#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gw::test {

// How a program is started for a test. Programs are started directly, never through a shell, so that an
// argument reaches the program as it stands.
struct ProcessOptions {
    // Names set (or replaced) in the program's environment, which is otherwise this process's.
    std::map<std::string, std::string> environment;
    // Written to the program's standard input, which is then closed; without it standard input is empty.
    std::optional<std::string> input;
    // Where standard output goes instead of being captured (e.g. "/dev/full").
    std::filesystem::path output_file;
    // A program still running after this long is killed, and the test fails.
    std::chrono::milliseconds time_limit = std::chrono::minutes(3);
};

struct ProcessResult {
    int status = -1; // the exit status; -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

// Runs a program to its end.
ProcessResult run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const ProcessOptions& options = {});

// A program running beside the test, its standard output read as it comes. Ended (by its own id) when
// the object goes.
class Process {
public:
    struct Options {
        std::map<std::string, std::string> environment;
        // Standard input is a pipe fed by write(); otherwise it is empty.
        bool piped_input = false;
        // Where standard error goes; empty: the test's own standard error. Ignored when captured.
        std::filesystem::path error_file;
        // Standard error is kept for errors() (and must then be read: see read_rest).
        bool capture_errors = false;
        // Standard output goes here instead of to read_line and read.
        std::filesystem::path output_file;
    };

    Process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const Options& options);
    Process(const std::filesystem::path& program, const std::vector<std::string>& arguments)
        : Process(program, arguments, Options{}) {}
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The next line of standard output, without its end of line; nothing at the end of the output or when
    // no whole line came within `wait`.
    std::optional<std::string> read_line(std::chrono::milliseconds wait);
    // Standard output until `size` bytes have come (or the output ends, or `wait` has passed).
    std::string read(std::size_t size, std::chrono::milliseconds wait);
    // Everything up to the end of standard output (and of standard error when captured). Fails the test
    // when the end does not come within `wait`.
    std::string read_rest(std::chrono::milliseconds wait = std::chrono::minutes(3));
    const std::string& errors() const { return err_; }

    // Writes to standard input (all of it, while taking in what the program writes meanwhile).
    void write(std::string_view text);
    void close_input();

    // Takes in both outputs up to their end and waits for the program's end: the exit status, or -1 when
    // the program did not exit by itself. A program still running after `wait` is killed and the test
    // fails. What it wrote stays for rest() and errors().
    int finish(std::chrono::milliseconds wait);
    std::string rest() { return std::exchange(out_buffer_, {}); }

    void signal(int sig);
    // Waits for the end: the exit status, or -1 when the program did not exit by itself. A program still
    // running after `wait` is killed and the test fails.
    int wait(std::chrono::milliseconds wait = std::chrono::minutes(3));
    bool running() const { return pid_ > 0; }

private:
    // Moves data between the pipes until `done` holds, every output has ended, or the deadline passes.
    template <typename Done> void pump(std::chrono::steady_clock::time_point deadline, Done done);
    bool outputs_open() const { return out_ >= 0 || err_fd_ >= 0; }

    std::string what_;
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_fd_ = -1;
    std::string pending_input_;
    std::string out_buffer_;
    std::string err_;
};

} // namespace gw::test
