/*
 * Starts a program offscreen with its standard output discarded and its standard error piped back,
 * then reads that pipe until Qt's painting log reports a flush or the deadline passes, timing from
 * just before the spawn. The child's environment is the caller's with the two Qt variables
 * replaced, so the marker is logged whatever the caller had set. The string vectors must stay
 * alive and unchanged while the pointer arrays built from them are used. The child is killed and
 * reaped on every path after a successful spawn, whether or not a frame was seen.
 */
#include "process_start.hpp"

#include <cstring>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace gw::bench {

namespace {

// Qt's painting category writes this on standard error when a backing store is flushed, so its
// first appearance marks the first frame.
constexpr std::string_view first_frame_marker = "qt.widgets.painting: Flushing";

// The caller's environment, offscreen, with the painting log on.
std::vector<std::string> child_environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        // Dropping existing entries leaves one value per name, so the caller's own settings cannot
        // switch the painting log off.
        if (v.starts_with("QT_QPA_PLATFORM=") || v.starts_with("QT_LOGGING_RULES=")) continue;
        env.emplace_back(v);
    }
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("QT_LOGGING_RULES=qt.widgets.painting.info=true");
    return env;
}

// The pointers point into the buffers of `strings`, which must outlive the result. The trailing
// null ends the array as posix_spawn expects.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

} // namespace

std::optional<std::chrono::duration<double, std::milli>>
time_to_first_frame(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::string> argv_strings{program.string()};
    argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env_strings = child_environment();
    std::vector<char*> argv = c_strings(argv_strings);
    std::vector<char*> envp = c_strings(env_strings);

    int pipe_fds[2];
    // Close-on-exec keeps both original descriptors out of the child, which gets the write end
    // only as its standard error through the dup2.
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = Clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed so that read returns 0 once the child exits instead of
    // waiting for the deadline.
    close(pipe_fds[1]);
    if (spawned != 0) {
        close(pipe_fds[0]);
        return std::nullopt;
    }

    std::optional<std::chrono::duration<double, std::milli>> result;
    std::string seen;
    char buffer[4096];
    const auto deadline = start + timeout;
    while (!result) {
        // The remaining time is recomputed on each pass, so the whole wait stays within `timeout`.
        // For example, 19995 ms spent of 20000 leaves a 5 ms poll.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd p{pipe_fds[0], POLLIN, 0};
        // 0 means the time ran out and a negative value means an error; either ends the wait with
        // no result.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n <= 0) break; // the process ended
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(first_frame_marker) != std::string::npos) result = Clock::now() - start;
        // Only the tail can still hold the start of the marker.
        if (seen.size() > first_frame_marker.size()) seen.erase(0, seen.size() - first_frame_marker.size());
    }
    // The child is reaped after the kill so that no zombie is left.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(pipe_fds[0]);
    return result;
}

} // namespace gw::bench
