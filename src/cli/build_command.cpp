/*
 * Registers the "build" subcommand, which checks a configuration directory, compiles its bank
 * images with ImageBuilder, adds configuration warnings, writes the banks and prints a summary.
 * Each failure prints a message on standard error and returns 1; success returns 0. The directory
 * string lives in a shared_ptr because CLI11 fills it during parsing, and the run lambda reads it
 * after add_build has returned.
 */
#include <filesystem>
#include <iostream>
#include <string>

#include "cli/commands.hpp"
#include "cli/output.hpp"
#include "core/image/build_summary.hpp"
#include "core/image/image_builder.hpp"
#include "core/lang/language_table.hpp"
#include "core/project/configuration_files.hpp"

namespace gw::cli {

Command add_build(CLI::App& cli) {
    Command c;
    c.app = cli.add_subcommand("build", "builds the five bank files into PROJECT_DIR/bin");
    auto dir = std::make_shared<std::string>();
    c.app->add_option("PROJECT_DIR", *dir, "configuration directory")->required();
    c.run = [dir] {
        namespace fs = std::filesystem;
        const fs::path project(*dir);
        std::error_code ec;
        // With the error_code overload, a failing check does not throw; it is treated as not a
        // directory.
        if (!fs::is_directory(project, ec)) {
            std::cerr << "error: \"" << *dir << "\" is not a configuration directory\n";
            return 1;
        }
        // A mistyped path must not turn any directory into a configuration of default bank files.
        bool has_document = false;
        // One of the three documents is enough; once one is found, the rest are not checked, and
        // an error from exists counts as absent.
        for (std::string_view doc : {ParGenFileName, MBusFileName, BdtFileName})
            has_document = has_document || fs::exists(project / doc, ec);
        if (!has_document) {
            std::cerr << "error: \"" << *dir
                      << "\" is not a configuration directory: it holds none of ParGen.xml, M_Bus.xml, "
                         "BACnet_BDT.xml\n";
            return 1;
        }
        update::ImageBuilder builder;
        // A refusal stops the command before anything is written.
        update::BuildReport report = builder.Compile(project);
        if (report.refusal) {
            std::cerr << "error: " << one_line(*report.refusal) << "\n";
            return 1;
        }
        // The warnings are added between compiling and writing, so they appear in the summary
        // printed below.
        update::add_configuration_warnings(report, project, LanguageTable());
        if (const Status written = builder.WriteBanks(project); written.failed()) {
            std::cerr << "error: " << written.message() << "\n";
            return 1;
        }
        // The summary is printed only after the banks have been written.
        std::cout << "Bank files written to " << (project / BankDirName).string() << "\n"
                  << update::format_build_summary(report, builder.banks());
        return 0;
    };
    return c;
}

} // namespace gw::cli
