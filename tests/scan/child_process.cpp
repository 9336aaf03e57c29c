/*
 * Runs a test program through `posix_spawn` with its standard output on a pipe. `read_line` and
 * `read_rest` drain the pipe into `buffer_` and set `eof_` once it closes. `wait` reaps the child
 * and sets `pid_` to -1, so the destructor, which sends SIGTERM and waits only while `pid_ > 0`,
 * never signals or reaps twice. `SimProcess` starts the simulator on one loopback address after
 * another until it prints its listening line.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

// The parent's environment, copied into the child's below.
extern char** environ;

namespace gw::test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env, const std::string& stderr_file) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout becomes the pipe's write end and both original descriptors are closed.
    // The parent then sees end of file once the child exits.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
    // Standard error is opened, created or truncated in the child only when a file is named.
    // Otherwise it is inherited.
    if (!stderr_file.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // `argv` points into `argv_text`, which must outlive `posix_spawn`; `argv[0]` is the program
    // path.
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env_text;
    // Parent variables are kept unless `env` names them, and those are then appended with the new
    // values.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto name = entry.substr(0, entry.find('='));
        if (!env.count(name)) env_text.push_back(entry);
    }
    for (const auto& [name, value] : env)
        env_text.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env_text)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // `posix_spawn` returns the error number itself rather than setting errno, hence
    // `strerror(r)`. The path is used as given, with no PATH search.
    const int r = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (r != 0) {
        ::close(pipe_fds[0]);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(r));
    }
    out_ = pipe_fds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        wait();
    }
    if (out_ >= 0) ::close(out_);
}

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // A complete buffered line is returned even after end of file, without its newline. A last
        // line lacking `\n` is never returned here and stays for `read_rest`.
        if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        if (eof_) return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is recomputed on each pass, so a poll that times out or is interrupted
        // just rechecks the deadline.
        if (left.count() <= 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const auto n = ::read(out_, chunk, sizeof chunk);
        // A return of 0 is end of file; any error other than EINTR is also treated as the end.
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            eof_ = true;
        } else {
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
}

std::string ChildProcess::read_rest() {
    char chunk[4096];
    // Blocks until end of file, then returns and empties everything buffered, including partial
    // lines.
    while (!eof_) {
        const auto n = ::read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            eof_ = true;
        } else {
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    return std::exchange(buffer_, {});
}

void ChildProcess::signal(int sig) {
    if (pid_ > 0) ::kill(pid_, sig);
}

int ChildProcess::wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // A child ended by a signal yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SimProcess::SimProcess(const std::string& line, const std::vector<std::string>& args,
                       const std::string& log_file) {
    // Start where this process's id points, so that concurrent tests try different addresses first.
    const unsigned first = static_cast<unsigned>(::getpid()) * 7919u;
    for (unsigned k = 0; k < 40; ++k) {
        address_ = "127.0.0." + std::to_string(2 + (first + k * 37) % 250);
        std::vector<std::string> all{line, "--bind", address_ + ":10000"};
        all.insert(all.end(), args.begin(), args.end());
        child_.emplace(GW_SIM_PATH, all, std::map<std::string, std::string>{}, log_file);
        // The simulator's first line of output decides whether it bound the address; up to 30
        // seconds are allowed.
        const auto ready = child_->read_line(std::chrono::seconds(30));
        if (ready && ready->starts_with("gatewright-sim: listening on")) return;
        // Destroying the child sends SIGTERM and reaps it before the next address is tried.
        child_.reset(); // the address was taken: try another
    }
    throw std::runtime_error("gatewright-sim found no free loopback address");
}

} // namespace gw::test
