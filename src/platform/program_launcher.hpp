#pragma once

#include <filesystem>
#include <string>

#include "core/common/result.hpp"

namespace gw {

// Starts an external program (the updaters) and waits for it to end, at most `timeout_ms`.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    static constexpr int DefaultTimeoutMs = 150000;

    // `parameters` is one command-line text; `hidden` starts the program without a window where the
    // platform can. Fails when the program could not be started (missing, not executable), naming it.
    // One still running after the wait is left running.
    virtual Status start(const std::filesystem::path& program, const std::string& parameters, bool hidden,
                         int timeout_ms = DefaultTimeoutMs) = 0;
};

// Opens a web address with the desktop's default handler.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
};

} // namespace gw
