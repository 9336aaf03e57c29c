/*
 * Registers the report subcommand. Its options fill a shared ReportOptions, which the run closure
 * reads after parsing. The run checks that the path is a directory holding at least one
 * configuration document, builds the report, attaches a scan capture if one is given, and writes
 * the HTML to a file or to standard output. Each failure prints one error line and returns 1.
 */
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.hpp"
#include "cli/output.hpp"
#include "core/common/paths.hpp"
#include "core/lang/language_table.hpp"
#include "core/project/configuration_files.hpp"
#include "core/report/report_html.hpp"
#include "core/report/report_model.hpp"

namespace gw::cli {

namespace {

struct ReportOptions {
    std::string project_dir;
    std::string output;
    std::string name;
    std::string capture;
};

} // namespace

Command add_report(CLI::App& cli) {
    // The options are held by shared_ptr because CLI11 fills them during parsing, and the run
    // closure that reads them is called later.
    auto o = std::make_shared<ReportOptions>();
    Command c;
    c.app = cli.add_subcommand(
        "report", "PROJECT_DIR OUTPUT [--name NAME] [--capture DIR]; writes the commissioning report (HTML)");
    c.app->add_option("PROJECT_DIR", o->project_dir, "the configuration directory")->required();
    c.app->add_option("OUTPUT", o->output, "the HTML file to write; - for standard output")->required();
    c.app->add_option("--name", o->name,
                      "the configuration's name in the report (default: the directory's name)");
    c.app->add_option("--capture", o->capture,
                      "a scan capture of the line (scan --capture DIR): each meter's telegrams and values as "
                      "read at commissioning");
    c.run = [o, app = c.app] {
        namespace fs = std::filesystem;
        const fs::path dir = utf8_path(o->project_dir);
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            std::cerr << "error: \"" << o->project_dir << "\" is not a configuration directory\n";
            return 1;
        }
        // A mistyped path must not give a report of defaults that looks like a configuration's.
        bool has_document = false;
        // Finding any one of the three documents is enough: once one exists, the || stops further
        // checks. An exists call that sets ec returns false and so counts as absent.
        for (std::string_view doc : {ParGenFileName, MBusFileName, BdtFileName})
            has_document = has_document || fs::exists(dir / doc, ec);
        if (!has_document) {
            std::cerr << "error: \"" << o->project_dir
                      << "\" is not a configuration directory: it holds none of ParGen.xml, M_Bus.xml, "
                         "BACnet_BDT.xml\n";
            return 1;
        }
        // count("--name") tells a given --name, even an empty one, from none. Only when it is
        // absent does the directory's name stand in.
        const std::string name = app->count("--name") > 0 ? o->name : directory_name(dir);
        Loaded<report::Report> r = report::build_report(dir, name, local_time_now(), LanguageTable());
        if (r.failed()) {
            std::cerr << "error: " << one_line(r.message()) << "\n";
            return 1;
        }
        // An empty --capture means no capture. A capture that cannot be attached fails the command
        // before anything is written.
        if (!o->capture.empty())
            if (const Status st = report::attach_capture(r.value(), utf8_path(o->capture)); st.failed()) {
                std::cerr << "error: " << one_line(st.message()) << "\n";
                return 1;
            }
        return write_output(o->output, report::report_html(r.value()));
    };
    return c;
}

} // namespace gw::cli
