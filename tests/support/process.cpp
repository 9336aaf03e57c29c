/*
 * Runs a program as a child through posix_spawn, with standard input, output and error piped or
 * sent to files, and trades data with it under deadlines. Every read, write and wait goes through
 * pump, which polls the open pipes, feeds pending_input_, and appends output to out_buffer_ and
 * err_ until a condition holds or the deadline passes. A descriptor set to -1 marks a pipe that
 * was never made or is closed after end of file or a failed write; the other methods test that
 * value. run_program bundles start, input, finish and output into one call.
 */
#include "support/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

extern char** environ;

namespace gw::test {

namespace {

using Clock = std::chrono::steady_clock;

// The pointers point into the strings' own buffers, so `strings` must outlive the result and stay
// unchanged; the trailing nullptr ends argv and envp.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// A changed name replaces the inherited entry: with HOME in changes, the inherited HOME=... is
// dropped and HOME=<new> is appended.
std::vector<std::string> merged_environment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!changes.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        env.push_back(name + "=" + value);
    return env;
}

// The program's file name and its arguments, used only in failure messages.
std::string command_text(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::string out = program.filename().string();
    for (const std::string& a : arguments)
        out += " " + a;
    return out;
}

// Milliseconds left as poll's timeout, 0 once the deadline has passed, capped at 2^30 to fit an
// int.
int remaining_ms(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

Process::Process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const Options& options)
    : what_(command_text(program, arguments)) {
    // A program that stops reading its input must not end the test with SIGPIPE; the program itself gets
    // the default disposition back.
    std::signal(SIGPIPE, SIG_IGN);

    // -1 stands for a stream that is not piped; close_fd and the later checks rely on it.
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    auto make_pipe = [](int fds[2]) {
        // O_CLOEXEC keeps the parent's ends out of the child; the dup2 actions below give the
        // child its standard descriptors without that flag.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    };
    if (options.piped_input) make_pipe(in);
    if (options.output_file.empty()) make_pipe(out);
    if (options.capture_errors) make_pipe(err);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without piped input the child reads /dev/null and so sees end of file at once.
    if (options.piped_input)
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.output_file.empty())
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.output_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // With neither capture nor a file, the child inherits the test's standard error.
    if (options.capture_errors)
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    else if (!options.error_file.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.error_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // An ignored signal stays ignored across exec, so SIGPIPE is set back to its default in the
    // child only.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argv_text{program.string()};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env_text = merged_environment(options.environment);
    std::vector<char*> argv = c_strings(argv_text);
    std::vector<char*> envp = c_strings(env_text);
    // posix_spawn returns an error number instead of setting errno; it is reported below through
    // strerror(r).
    const int r = posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);

    // The child's ends must be closed here: while the parent holds the write ends, reads never see
    // end of file.
    close_fd(in[0]);
    close_fd(out[1]);
    close_fd(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_fd_ = err[0];
    if (r != 0) {
        pid_ = -1;
        close_fd(in_);
        close_fd(out_);
        close_fd(err_fd_);
        throw std::runtime_error("cannot start " + program.string() + ": " + std::strerror(r));
    }
    // Non-blocking, so a write in pump takes what fits and never stalls on a full pipe.
    if (in_ >= 0) ::fcntl(in_, F_SETFL, ::fcntl(in_, F_GETFL) | O_NONBLOCK);
}

// A child still running is asked to stop with SIGTERM, given ten seconds, then killed and reaped.
Process::~Process() {
    close_input();
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    close_fd(out_);
    close_fd(err_fd_);
}

// Loops until done() holds, the deadline passes, or no pipe is left to watch.
template <typename Done> void Process::pump(Clock::time_point deadline, Done done) {
    char chunk[65536];
    while (!done()) {
        pollfd fds[3];
        nfds_t n = 0;
        if (out_ >= 0) fds[n++] = {out_, POLLIN, 0};
        if (err_fd_ >= 0) fds[n++] = {err_fd_, POLLIN, 0};
        // Standard input is watched only while there is something to send; otherwise poll would
        // report it ready at once on every turn.
        if (in_ >= 0 && !pending_input_.empty()) fds[n++] = {in_, POLLOUT, 0};
        if (n == 0) return;
        const int ready = ::poll(fds, n, remaining_ms(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return; // the deadline
        for (nfds_t k = 0; k < n; ++k) {
            if (!fds[k].revents) continue;
            if (fds[k].fd == in_) {
                // A partial write is fine: what was written is dropped from the front and the rest
                // waits for the next turn.
                const ssize_t w = ::write(in_, pending_input_.data(), pending_input_.size());
                if (w > 0) {
                    pending_input_.erase(0, static_cast<std::size_t>(w));
                } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
                    pending_input_.clear(); // the program no longer reads its input
                    close_fd(in_);
                }
                continue;
            }
            // A read of 0 is end of file; it and any error other than EINTR close that pipe.
            const ssize_t got = ::read(fds[k].fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            std::string& into = fds[k].fd == out_ ? out_buffer_ : err_;
            if (got > 0) {
                into.append(chunk, static_cast<std::size_t>(got));
            } else {
                close_fd(fds[k].fd == out_ ? out_ : err_fd_);
            }
        }
    }
}

// The line is returned without its '\n'. On timeout, or end of output with no newline, the result
// is nullopt and any partial tail stays in the buffer.
std::optional<std::string> Process::read_line(std::chrono::milliseconds wait) {
    pump(Clock::now() + wait, [&] { return out_buffer_.find('\n') != std::string::npos || out_ < 0; });
    const auto nl = out_buffer_.find('\n');
    if (nl == std::string::npos) return std::nullopt;
    std::string line = out_buffer_.substr(0, nl);
    out_buffer_.erase(0, nl + 1);
    return line;
}

// May return fewer than size bytes when the output ends or the deadline passes first.
std::string Process::read(std::size_t size, std::chrono::milliseconds wait) {
    pump(Clock::now() + wait, [&] { return out_buffer_.size() >= size || out_ < 0; });
    const std::size_t n = std::min(size, out_buffer_.size());
    std::string got = out_buffer_.substr(0, n);
    out_buffer_.erase(0, n);
    return got;
}

std::string Process::read_rest(std::chrono::milliseconds wait) {
    pump(Clock::now() + wait, [&] { return !outputs_open(); });
    if (outputs_open()) ADD_FAILURE() << what_ << ": its output did not end within " << wait.count() << " ms";
    return std::exchange(out_buffer_, {});
}

// Waits up to a minute for the child to take all the text; a child that closes its input drops the
// rest.
void Process::write(std::string_view text) {
    if (in_ < 0) {
        ADD_FAILURE() << what_ << ": standard input is not open for writing";
        return;
    }
    pending_input_.append(text);
    pump(Clock::now() + std::chrono::minutes(1), [&] { return pending_input_.empty() || in_ < 0; });
    if (!pending_input_.empty()) ADD_FAILURE() << what_ << ": it does not read its input";
}

void Process::close_input() {
    close_fd(in_);
}

void Process::signal(int sig) {
    if (pid_ > 0) ::kill(pid_, sig);
}

// Returns the exit code, or -1 after a signal, a waitpid error or a timeout; in every case pid_ is
// cleared.
int Process::wait(std::chrono::milliseconds wait) {
    if (pid_ <= 0) return -1;
    close_input();
    const auto deadline = Clock::now() + wait;
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) break;
        if (r < 0 && errno != EINTR) {
            pid_ = -1;
            return -1;
        }
        if (Clock::now() >= deadline) {
            ADD_FAILURE() << what_ << ": still running after " << wait.count() << " ms; killed";
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        // Take in what the program writes meanwhile, so that a full pipe never holds it up.
        if (outputs_open())
            pump(std::min(deadline, Clock::now() + std::chrono::milliseconds(20)), [] { return false; });
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Closes input, waits for both outputs to end, then reaps the child. Once its outputs have ended,
// the child gets at least 5000 ms to exit: with 200 ms left, wait still allows 5000.
int Process::finish(std::chrono::milliseconds wait) {
    close_input();
    const auto deadline = Clock::now() + wait;
    pump(deadline, [&] { return !outputs_open(); });
    if (outputs_open() && pid_ > 0) {
        ADD_FAILURE() << what_ << ": still running after " << wait.count() << " ms; killed";
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
    }
    // Its outputs have ended: it is about to exit, if it has not.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return this->wait(std::max(left, std::chrono::milliseconds(5000)));
}

// Standard error is always captured; input is piped only when given, else the child reads
// /dev/null.
ProcessResult run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const ProcessOptions& options) {
    Process::Options o;
    o.environment = options.environment;
    o.piped_input = options.input.has_value();
    o.capture_errors = true;
    o.output_file = options.output_file;
    Process p(program, arguments, o);
    // One deadline for the whole run: finish gets what is left of time_limit after the input has
    // been written.
    const auto deadline = Clock::now() + options.time_limit;
    if (options.input) {
        p.write(*options.input);
        p.close_input();
    }
    ProcessResult r;
    r.status = p.finish(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    r.out = p.rest();
    r.err = p.errors();
    return r;
}

} // namespace gw::test
