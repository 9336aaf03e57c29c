/*
 * Adds the check subcommand: it reads a configuration directory, runs the configuration checks
 * against a default LanguageTable, and reports each finding as a text line or as one JSON
 * document. The exit status is 1 when the configuration cannot be read or any finding is an error,
 * and 0 when there are only warnings or no findings.
 */
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/commands.hpp"
#include "core/check/configuration.hpp"
#include "core/check/configuration_checks.hpp"
#include "core/lang/language_table.hpp"

namespace gw::cli {

namespace {

// A place key is written only when its member tests true or, for item, is non-empty, so a finding
// with no place gets an empty object rather than missing keys.
nlohmann::json as_json(const Finding& f) {
    const FindingPlace& p = f.place;
    nlohmann::json place = nlohmann::json::object();
    // The comma operator makes both assignments happen under the one test, so a node or variable
    // is never written without its description.
    if (p.node) place["node"] = p.node, place["node_description"] = p.node_description;
    if (p.variable) place["variable"] = p.variable, place["variable_description"] = p.variable_description;
    if (p.row) place["row"] = p.row;
    if (!p.item.empty()) place["item"] = p.item;
    // A message that tests false becomes JSON null, so every finding object has the same keys.
    nlohmann::json out = {{"severity", severity_name(f.severity)},
                          {"document", document_file_name(f.document)},
                          {"check", f.check},
                          {"place", place},
                          {"message", f.message ? nlohmann::json(f.message) : nlohmann::json(nullptr)},
                          {"text", f.text}};
    return out;
}

} // namespace

Command add_check(CLI::App& cli) {
    Command c;
    c.app =
        cli.add_subcommand("check", "checks a configuration as the windows and Update Device do, and more");
    auto dir = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    c.app->add_flag("--json", *json, "one JSON object instead of text");
    c.app->add_option("PROJECT_DIR", *dir, "configuration directory")->required();
    c.run = [dir, json] {
        const Loaded<Configuration> configuration = read_configuration(*dir);
        if (configuration.failed()) {
            std::cerr << "error: " << configuration.message() << "\n";
            return 1;
        }
        const std::vector<Finding> findings = check_configuration(configuration.value(), LanguageTable());
        std::size_t errors = 0;
        // Each finding counts as an error or, through size() minus errors, as a warning; for
        // example 5 findings with 2 errors report 3 warnings.
        for (const Finding& f : findings)
            errors += f.severity == Severity::Error;
        if (*json) {
            nlohmann::json list = nlohmann::json::array();
            for (const Finding& f : findings)
                list.push_back(as_json(f));
            const nlohmann::json out = {{"configuration", *dir},
                                        {"errors", errors},
                                        {"warnings", findings.size() - errors},
                                        {"findings", list}};
            std::cout << out.dump(2) << "\n";
        } else {
            for (const Finding& f : findings) {
                std::cout << severity_name(f.severity) << ": " << document_file_name(f.document);
                if (const std::string where = place_words(f.place); !where.empty())
                    std::cout << ": " << where;
                std::cout << ": " << f.text << " [" << f.check << "]\n";
            }
            std::cout << errors << " error(s), " << findings.size() - errors << " warning(s)\n";
        }
        // Warnings alone still give 0, so scripts fail only on errors.
        return errors ? 1 : 0;
    };
    return c;
}

} // namespace gw::cli
