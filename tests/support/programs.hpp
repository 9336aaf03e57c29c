#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace gw::test {

// The programs of this build.
std::filesystem::path cli_program();
std::filesystem::path sim_program();

// gatewright-cli run to its end.
inline ProcessResult run_cli(const std::vector<std::string>& arguments, const ProcessOptions& options = {}) {
    return run_program(cli_program(), arguments, options);
}

} // namespace gw::test
