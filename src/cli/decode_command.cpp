#include <iostream>

#include "cli/commands.hpp"

namespace gw::cli {

Command add_decode(CLI::App& cli) {
    Command c;
    c.app = cli.add_subcommand("decode", "decodes M-Bus reply telegrams");
    c.app->allow_extras();
    c.run = [] {
        std::cerr << "error: decode is not part of this build yet\n";
        return 1;
    };
    return c;
}

} // namespace gw::cli
