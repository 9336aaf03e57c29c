#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.hpp"
#include "cli/output.hpp"
#include "core/bacnet/ede_file.hpp"
#include "core/common/paths.hpp"
#include "core/project/configuration_files.hpp"

namespace gw::cli {

namespace {

struct EdeOptions {
    std::string project_dir;
    std::string output;
    std::string name;
};

// The configuration's name is its directory's name, whatever way the directory was written ("dir/", ".").
std::string directory_name(const std::filesystem::path& dir) {
    std::filesystem::path p = std::filesystem::absolute(dir).lexically_normal();
    if (p.filename().empty()) p = p.parent_path();
    return path_utf8(p.filename());
}

} // namespace

Command add_ede(CLI::App& cli) {
    auto o = std::make_shared<EdeOptions>();
    Command c;
    c.app = cli.add_subcommand("ede", "PROJECT_DIR OUTPUT [--name NAME]; writes the EDE object list");
    c.app->add_option("PROJECT_DIR", o->project_dir, "the configuration directory (ParGen.xml, M_Bus.xml)")
        ->required();
    c.app->add_option("OUTPUT", o->output, "the EDE file to write; - for standard output")->required();
    c.app->add_option("--name", o->name,
                      "the project name written into the file (default: the directory's name)");
    c.run = [o, app = c.app] {
        const std::filesystem::path dir = utf8_path(o->project_dir);
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) {
            std::cerr << "error: \"" << o->project_dir << "\" is not a configuration directory\n";
            return 1;
        }
        const std::string name = app->count("--name") > 0 ? o->name : directory_name(dir);
        const EdeExport ede =
            ede_export_text(name, dir / ParGenFileName, dir / MBusFileName, local_time_now());
        if (ede.error) {
            std::cerr << "error: " << *ede.error << "\n";
            return 1;
        }
        return write_output(o->output, ede.text);
    };
    return c;
}

} // namespace gw::cli
