/*
 * Declares the ProgramLauncher that starts a program detached with Qt and waits up to a time-out.
 */
#pragma once

#include "platform/program_launcher.hpp"

namespace gw {

class QtProgramLauncher final : public ProgramLauncher {
public:
    Status start(const std::filesystem::path& program, const std::string& parameters, bool hidden,
                 int timeout_ms = DefaultTimeoutMs) override;
};

} // namespace gw
