#pragma once

#include <functional>

#include <CLI/CLI.hpp>

namespace gw::cli {

// A subcommand of gatewright-cli: the parser entry and what runs when it is chosen.
// `run` returns the exit status: 0 success, 1 error (one line on stderr naming the file or value at fault).
struct Command {
    CLI::App* app = nullptr;
    std::function<int()> run;
};

Command add_lang_template(CLI::App& cli);
Command add_build(CLI::App& cli);
Command add_ede(CLI::App& cli);
Command add_decode(CLI::App& cli);
Command add_inspect(CLI::App& cli);
Command add_scan(CLI::App& cli);
Command add_check(CLI::App& cli);
Command add_diff(CLI::App& cli);
Command add_export_meters(CLI::App& cli);
Command add_import_meters(CLI::App& cli);
Command add_apply_template(CLI::App& cli);
Command add_report(CLI::App& cli);

} // namespace gw::cli
