// gatewright-cli: the configurator's core without windows, for scripts and support work.
// Exit status: 0 success, 1 error, 2 bad usage.
#include <iostream>
#include <vector>

#include "cli/commands.hpp"
#include "core/common/product.hpp"

int main(int argc, char** argv) {
    CLI::App cli{"gatewright-cli - the Gatewright configurator's core for scripts and support work"};
    cli.set_version_flag("--version", "gatewright-cli " + std::string(gw::product::ProgramVersion));
    // Exactly one subcommand must be given; none or several is a parse error, which leads to
    // status 2.
    cli.require_subcommand(1);

    // Every subcommand must be registered before parse, and each Command keeps the run that
    // belongs to its parser entry.
    std::vector<gw::cli::Command> commands = {
        gw::cli::add_build(cli),          gw::cli::add_ede(cli),
        gw::cli::add_decode(cli),         gw::cli::add_inspect(cli),
        gw::cli::add_lang_template(cli),  gw::cli::add_scan(cli),
        gw::cli::add_check(cli),          gw::cli::add_diff(cli),
        gw::cli::add_export_meters(cli),  gw::cli::add_import_meters(cli),
        gw::cli::add_apply_template(cli), gw::cli::add_report(cli),
    };

    // Help and version requests return cli.exit's own status, while any other parse error is
    // printed by cli.exit and turned into 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }

    // Only the parsed subcommand runs, and any exception it throws becomes one error line and
    // status 1.
    for (const auto& c : commands)
        if (c.app->parsed()) {
            try {
                return c.run();
            } catch (const std::exception& e) {
                std::cerr << "error: " << e.what() << "\n";
                return 1;
            }
        }
    // Bad usage is the fallback when no registered command reports being parsed.
    return 2;
}
