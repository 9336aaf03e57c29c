#include <iostream>

#include "cli/commands.hpp"

namespace gw::cli {

Command add_lang_template(CLI::App& cli) {
    Command c;
    c.app = cli.add_subcommand("lang-template", "writes the built-in English texts as a language file");
    c.app->allow_extras();
    c.run = [] {
        std::cerr << "error: lang-template is not part of this build yet\n";
        return 1;
    };
    return c;
}

} // namespace gw::cli
