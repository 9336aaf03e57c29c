#include <iostream>

#include "cli/commands.hpp"

namespace gw::cli {

Command add_ede(CLI::App& cli) {
    Command c;
    c.app = cli.add_subcommand("ede", "PROJECT_DIR OUTPUT; writes the EDE object list");
    c.app->allow_extras();
    c.run = [] {
        std::cerr << "error: ede is not part of this build yet\n";
        return 1;
    };
    return c;
}

} // namespace gw::cli
