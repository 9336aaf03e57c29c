#include <iostream>

#include "cli/commands.hpp"

namespace gw::cli {

Command add_inspect(CLI::App& cli) {
    Command c;
    c.app = cli.add_subcommand("inspect", "shows the content of a bank file");
    c.app->allow_extras();
    c.run = [] {
        std::cerr << "error: inspect is not part of this build yet\n";
        return 1;
    };
    return c;
}

} // namespace gw::cli
