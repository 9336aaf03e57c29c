/*
 * Returns the build's program paths, fixed at compile time by the GW_CLI_PATH and GW_SIM_PATH
 * macros.
 */
#include "support/programs.hpp"

namespace gw::test {

std::filesystem::path cli_program() {
    return GW_CLI_PATH;
}

std::filesystem::path sim_program() {
    return GW_SIM_PATH;
}

} // namespace gw::test
