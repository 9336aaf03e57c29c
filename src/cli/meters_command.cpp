// export-meters, import-meters and apply-template: the network as a table, and meter templates.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.hpp"
#include "cli/output.hpp"
#include "core/common/paths.hpp"
#include "core/lang/language_table.hpp"
#include "core/mbus/network_edits.hpp"
#include "core/project/configuration_files.hpp"

namespace gw::cli {

namespace {

namespace fs = std::filesystem;

// One struct serves all three commands, and each command creates its own instance. table is used
// by export and import, separator by export, from and to by apply-template, and dry_run by import
// and apply-template.
struct MetersOptions {
    std::string project_dir;
    std::string table;
    std::string separator = ";";
    bool dry_run = false;
    std::size_t from = 0;
    std::string to;
};

// The configuration's network document; nothing, with the error printed, when the directory is not one.
std::optional<fs::path> network_file(const std::string& project_dir) {
    // Only the directory is checked here; whether M_Bus.xml exists inside it is left to the edit
    // functions.
    const fs::path dir = utf8_path(project_dir);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::cerr << "error: \"" << project_dir << "\" is not a configuration directory\n";
        return std::nullopt;
    }
    return dir / MBusFileName;
}

void add_project_dir(CLI::App* app, MetersOptions& o) {
    app->add_option("PROJECT_DIR", o.project_dir, "the configuration directory (M_Bus.xml)")->required();
}

// The last line of an edit: whether M_Bus.xml was written.
void print_write_outcome(bool unchanged, bool dry_run) {
    // No change is tested first, so a dry run that would change nothing still reports "No change".
    if (unchanged)
        std::cout << "No change: M_Bus.xml was left as it was.\n";
    else if (dry_run)
        std::cout << "Dry run: nothing was written.\n";
    else
        std::cout << "M_Bus.xml was written.\n";
}

} // namespace

Command add_export_meters(CLI::App& cli) {
    auto o = std::make_shared<MetersOptions>();
    Command c;
    c.app = cli.add_subcommand("export-meters",
                               "PROJECT_DIR OUT.csv; writes the meters and their variables as a table");
    add_project_dir(c.app, *o);
    c.app->add_option("OUT.csv", o->table, "the table to write (UTF-8); - for standard output")->required();
    // IsMember allows only ";" or ",", so separator always holds one character and separator[0]
    // below is that character.
    c.app->add_option("--separator", o->separator, "the column separator (default ;)")
        ->check(CLI::IsMember({";", ","}));
    c.run = [o] {
        const auto file = network_file(o->project_dir);
        if (!file) return 1;
        // export_meters reads the document and returns the table text; only a failed read reaches
        // the error line.
        const Loaded<std::string> table = export_meters(*file, o->separator[0]);
        if (table.failed()) {
            std::cerr << "error: " << one_line(table.message()) << "\n";
            return 1;
        }
        return write_output(o->table, table.value());
    };
    return c;
}

Command add_import_meters(CLI::App& cli) {
    auto o = std::make_shared<MetersOptions>();
    Command c;
    c.app = cli.add_subcommand("import-meters",
                               "PROJECT_DIR IN.csv [--dry-run]; replaces the meters by those of a table");
    add_project_dir(c.app, *o);
    c.app
        ->add_option("IN.csv", o->table,
                     "the table to read (as export-meters writes it; ; or , between columns)")
        ->required();
    c.app->add_flag("--dry-run", o->dry_run, "checks the table and tells what would change; writes nothing");
    c.run = [o] {
        const auto file = network_file(o->project_dir);
        if (!file) return 1;
        // dry_run is handed to import_meters, so a dry run still reads and checks the table and
        // works out what would change.
        const MeterImportOutcome r = import_meters(*file, utf8_path(o->table), o->dry_run);
        // A failed status means the documents themselves could not be handled; faults in the
        // table's content come back in r.table instead.
        if (r.status.failed()) {
            std::cerr << "error: " << one_line(r.status.message()) << "\n";
            return 1;
        }
        // Every fault is printed on its own line, followed by the count, and nothing is written
        // while any fault remains.
        if (!r.table.ok()) {
            const LanguageTable english;
            for (const TableProblem& p : r.table.problems)
                std::cerr << "error: \"" << o->table << "\" " << one_line(problem_text(p, english)) << "\n";
            std::cerr << "error: " << r.table.problems.size() << " fault(s) in \"" << o->table
                      << "\": nothing was written\n";
            return 1;
        }
        const MeterTableImport& t = r.table;
        // The summary comes first and the write outcome last, as the final line of the edit.
        std::cout << import_summary(t);
        print_write_outcome(t.unchanged, o->dry_run);
        return 0;
    };
    return c;
}

Command add_apply_template(CLI::App& cli) {
    auto o = std::make_shared<MetersOptions>();
    Command c;
    c.app = cli.add_subcommand(
        "apply-template",
        "PROJECT_DIR --from NODE --to NODE[,NODE...] [--dry-run]; copies one meter's variables onto others");
    add_project_dir(c.app, *o);
    // --from counts meters from 1; --to is a list for apply_template to read, so "2,5-9" selects
    // 2, 5, 6, 7, 8 and 9.
    c.app->add_option("--from", o->from, "the meter whose variables are copied (its number, from 1)")
        ->required();
    c.app->add_option("--to", o->to, "the meters that take them: numbers and ranges, such as 2,5-9")
        ->required();
    c.app->add_flag("--dry-run", o->dry_run, "shows what would change; writes nothing");
    c.run = [o] {
        const auto file = network_file(o->project_dir);
        if (!file) return 1;
        const TemplateOutcome r = apply_template(*file, o->from, o->to, o->dry_run);
        if (r.status.failed()) {
            std::cerr << "error: " << one_line(r.status.message()) << "\n";
            return 1;
        }
        // The preview is printed even for a plan that cannot be applied, so it shows what stands
        // in the way before the error.
        std::cout << template_preview(r.plan);
        if (!r.plan.ok()) {
            std::cerr << "error: the template cannot be applied: nothing was written\n";
            return 1;
        }
        // A plan that changes nothing is reported as "No change", whether or not this is a dry
        // run.
        print_write_outcome(!r.plan.changes_anything(), o->dry_run);
        return 0;
    };
    return c;
}

} // namespace gw::cli
