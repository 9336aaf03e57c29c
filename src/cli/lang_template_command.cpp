#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.hpp"
#include "common/atomic_file.hpp"
#include "common/paths.hpp"
#include "lang/language_table.hpp"
#include "lang/language_template.hpp"

namespace gw::cli {

Command add_lang_template(CLI::App& cli) {
    auto output = std::make_shared<std::string>();
    Command c;
    c.app = cli.add_subcommand(
        "lang-template", "OUTPUT; writes the built-in English texts as a language file for translators");
    c.app->add_option("OUTPUT", *output, "the language file to write")->required();
    c.run = [output] {
        const LanguageTable english;
        if (auto error = write_file_atomic(utf8_path(*output), language_template(english))) {
            std::cerr << "error: " << *error << "\n";
            return 1;
        }
        return 0;
    };
    return c;
}

} // namespace gw::cli
