#include <iostream>

#include "cli/commands.hpp"

namespace gw::cli {

Command add_build(CLI::App& cli) {
    Command c;
    c.app = cli.add_subcommand("build", "PROJECT_DIR; builds the five bank files into PROJECT_DIR/bin");
    c.app->allow_extras();
    c.run = [] {
        std::cerr << "error: build is not part of this build yet\n";
        return 1;
    };
    return c;
}

} // namespace gw::cli
