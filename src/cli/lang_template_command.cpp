/*
 * Adds the lang-template subcommand, which writes the texts of a default-constructed LanguageTable
 * as a language file to OUTPUT or standard output and returns write_output's status.
 */
#include <memory>
#include <string>

#include "cli/commands.hpp"
#include "cli/output.hpp"
#include "core/lang/language_table.hpp"
#include "core/lang/language_template.hpp"

namespace gw::cli {

Command add_lang_template(CLI::App& cli) {
    auto output = std::make_shared<std::string>();
    Command c;
    c.app = cli.add_subcommand(
        "lang-template", "OUTPUT; writes the built-in English texts as a language file for translators");
    c.app->add_option("OUTPUT", *output, "the language file to write; - for standard output")->required();
    c.run = [output] {
        const LanguageTable english;
        return write_output(*output, language_template(english));
    };
    return c;
}

} // namespace gw::cli
