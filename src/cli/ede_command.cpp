/*
 * Adds the ede subcommand, which builds the EDE object list from the configuration directory's
 * ParGen and M-Bus documents. It writes the list to a file or to standard output and can also
 * write companion files derived from its rows beside that file.
 */
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.hpp"
#include "cli/output.hpp"
#include "core/bacnet/ede_companions.hpp"
#include "core/bacnet/ede_file.hpp"
#include "core/common/paths.hpp"
#include "core/project/configuration_files.hpp"

namespace gw::cli {

namespace {

// The parser binds these fields and run reads them later, so they live in a shared_ptr that the
// run lambda keeps alive after add_ede returns.
struct EdeOptions {
    std::string project_dir;
    std::string output;
    std::string name;
    bool companions = false;
};

} // namespace

Command add_ede(CLI::App& cli) {
    auto o = std::make_shared<EdeOptions>();
    Command c;
    c.app = cli.add_subcommand("ede",
                               "PROJECT_DIR OUTPUT [--name NAME] [--companions]; writes the EDE object list");
    c.app->add_option("PROJECT_DIR", o->project_dir, "the configuration directory (ParGen.xml, M_Bus.xml)")
        ->required();
    c.app->add_option("OUTPUT", o->output, "the EDE file to write; - for standard output")->required();
    c.app->add_option("--name", o->name,
                      "the project name written into the file (default: the directory's name)");
    c.app->add_flag(
        "--companions", o->companions,
        "also writes the companion files beside OUTPUT: <prefix>_ObjTypes.csv, <prefix>_Units.csv, "
        "<prefix>_StateTexts.csv");
    // The app is captured so run can ask whether --name was given at all.
    c.run = [o, app = c.app] {
        // Companion files are placed beside OUTPUT, and "-" has no place, so this is reported as
        // bad usage with status 2.
        if (o->companions && o->output == "-") {
            std::cerr << "error: --companions needs an OUTPUT file to write the companion files beside\n";
            return 2;
        }
        const std::filesystem::path dir = utf8_path(o->project_dir);
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) {
            std::cerr << "error: \"" << o->project_dir << "\" is not a configuration directory\n";
            return 1;
        }
        // Counting the option, rather than testing for an empty string, lets an explicitly given
        // empty name stand.
        const std::string name = app->count("--name") > 0 ? o->name : directory_name(dir);
        const EdeExport ede =
            ede_export_text(name, dir / ParGenFileName, dir / MBusFileName, local_time_now());
        if (ede.error) {
            std::cerr << "error: " << *ede.error << "\n";
            return 1;
        }
        // The main file is written first; the command stops on a failed write, or right after this
        // file when no companions were asked for.
        if (const int status = write_output(o->output, ede.text); status != 0 || !o->companions)
            return status;
        // Companions are written one by one, and the first failed write stops the run, leaving the
        // earlier ones in place.
        for (const EdeCompanion& companion : ede_companions(utf8_path(o->output), ede.rows))
            if (const int status = write_output(path_utf8(companion.file), companion.text); status != 0)
                return status;
        return 0;
    };
    return c;
}

} // namespace gw::cli
