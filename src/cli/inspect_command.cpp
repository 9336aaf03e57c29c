/*
 * Adds the inspect subcommand, which reads one bank file and has update::inspect_bank split it
 * into sections, fields and records, printed as text or JSON. A file named like a bank file is
 * first checked against the set in its directory. The command fails on an odd set, an unreadable
 * or missing file, or a file the inspector rejects. When the inspection lists problems, the fields
 * are still printed before the command fails.
 */
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/commands.hpp"
#include "core/common/file_read.hpp"
#include "core/image/bank_inspector.hpp"
#include "core/image/bank_set.hpp"

namespace gw::cli {

namespace {

// Anything that is not text is taken as an unsigned 64-bit number; std::get throws if the variant
// holds some other alternative.
nlohmann::json field_value(const update::InspectField& f) {
    if (const auto* text = std::get_if<std::string>(&f.value)) return *text;
    return std::get<std::uint64_t>(f.value);
}

// Section fields become an array that keeps offset and size, while record fields become an object
// keyed by name, where a repeated name keeps only its last value.
nlohmann::json as_json(const update::BankInspection& bank) {
    nlohmann::json sections = nlohmann::json::array();
    for (const update::InspectSection& s : bank.sections) {
        nlohmann::json fields = nlohmann::json::array();
        for (const update::InspectField& f : s.fields)
            fields.push_back(
                {{"name", f.name}, {"offset", f.offset}, {"size", f.size}, {"value", field_value(f)}});
        nlohmann::json records = nlohmann::json::array();
        for (const update::InspectRecord& r : s.records) {
            nlohmann::json values = nlohmann::json::object();
            for (const update::InspectField& f : r.fields)
                values[f.name] = field_value(f);
            records.push_back({{"label", r.label}, {"offset", r.offset}, {"fields", values}});
        }
        nlohmann::json section = {{"name", s.name},
                                  {"offset", s.offset},
                                  {"size", s.size},
                                  {"fields", fields},
                                  {"records", records}};
        // The key is left out when the inspection holds no checksum verdict, rather than written
        // as false.
        if (s.checksum_holds) section["checksum_holds"] = *s.checksum_holds;
        sections.push_back(std::move(section));
    }
    // sound is true exactly when problems is empty.
    return {{"file", bank.file},    {"kind", bank.kind},         {"size", bank.size},
            {"sections", sections}, {"problems", bank.problems}, {"sound", bank.problems.empty()}};
}

} // namespace

Command add_inspect(CLI::App& cli) {
    Command c;
    c.app = cli.add_subcommand("inspect", "shows the fields of a bank file and whether its checksum holds");
    auto file = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    c.app->add_flag("--json", *json, "one JSON object instead of text");
    c.app
        ->add_option("BANK_FILE", *file,
                     "bank1.bin, bank2.bin, bank3.bin, bank1_ESP32.bin or bank2_ESP32.bin")
        ->required();
    c.run = [file, json] {
        const std::filesystem::path path(*file);
        // A bank file among others of a set is shown only when the set is whole: a part-written set is
        // what no build made and what no updater gets.
        if (update::is_bank_file_name(path.filename().string())) {
            const update::BankSetCheck set =
                update::check_bank_set(path.parent_path().empty() ? "." : path.parent_path());
            if (set.state == update::BankSetCheck::State::Odd) {
                std::cerr << "error: " << set.message() << "\n";
                return 1;
            }
        }
        // Nothing larger than a bank file is read in.
        const Loaded<std::string> content = read_regular_file(path, update::MaxBankFileBytes);
        if (!content.found()) {
            // A result that is neither found nor failed means the file is absent, so that message
            // is composed here.
            std::cerr << "error: "
                      << (content.failed() ? content.message()
                                           : "Cannot read \"" + *file + "\": no such file")
                      << "\n";
            return 1;
        }
        // The span views the loaded string's bytes in place; content must outlive the inspection
        // call.
        const auto* data = reinterpret_cast<const std::uint8_t*>(content->data());
        const update::InspectOutcome outcome = update::inspect_bank(
            path.filename().string(), std::span<const std::uint8_t>(data, content->size()));
        if (!outcome.bank) {
            std::cerr << "error: " << outcome.error << "\n";
            return 1;
        }
        if (*json)
            std::cout << as_json(*outcome.bank).dump(2) << "\n";
        else
            std::cout << update::format_inspection(*outcome.bank);
        // Only the first problem goes to stderr, after the full output on stdout.
        if (!outcome.bank->problems.empty()) {
            std::cerr << "error: " << *file << ": " << outcome.bank->problems.front() << "\n";
            return 1;
        }
        return 0;
    };
    return c;
}

} // namespace gw::cli
