/*
 * Adds the diff subcommand, which loads two sides as configuration views and lists the changes
 * between them as text lines or as one JSON document. Each side is either a configuration
 * directory or a bank file. When either side is not a directory, both are compared as the device
 * gets them, so a directory side is turned into its built device view; otherwise the documents are
 * compared as written. The exit status is 0 when nothing differs and 1 when something differs or a
 * side cannot be loaded.
 */
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/commands.hpp"
#include "core/check/configuration.hpp"
#include "core/check/configuration_diff.hpp"
#include "core/check/configuration_view.hpp"

namespace gw::cli {

namespace {

namespace fs = std::filesystem;

// A side as given: a configuration directory or a bank file.
Loaded<ConfigurationView> view_of(const std::string& argument, bool as_device) {
    std::error_code ec;
    // With an error_code, is_directory returns false instead of throwing, so a missing path or any
    // error is handed to device_view as a bank file, which then reports the failure.
    if (!fs::is_directory(argument, ec)) return device_view(fs::path(argument));
    const Loaded<Configuration> c = read_configuration(argument);
    if (c.failed()) return Loaded<ConfigurationView>::failure(c.message());
    // A document that cannot be read would pass for one that holds nothing.
    for (const DocumentReading* r : {&c->pargen_reading, &c->network_reading, &c->bdt_reading})
        if (r->state == LoadState::Failed) return Loaded<ConfigurationView>::failure(r->message);
    // as_device is decided for both sides together, so a directory compared with a bank file is
    // built first rather than compared document by document.
    if (as_device) return device_view(c.value());
    return Loaded<ConfigurationView>::read(document_view(c.value()));
}

// The line is built from the kind, then the place, then the field. For example, a Changed
// "setting" with field "x", before "" and after "5" gives "<kind> setting x: (none) -> "5"".
std::string change_line(const Change& c) {
    std::string out = std::string(change_kind_name(c.kind)) + " " +
                      (c.area == "setting" ? std::string("setting") : c.where);
    // A BDT row replaces the first form entirely, giving "<kind> BDT <where>" before the field is
    // appended.
    if (c.area == "BDT row") out = std::string(change_kind_name(c.kind)) + " BDT " + c.where;
    if (!c.field.empty()) out += " " + c.field;
    // Only Changed and Moved show before and after values; an empty value is shown as (none), not
    // as "".
    if (c.kind == Change::Kind::Changed || c.kind == Change::Kind::Moved)
        out += ": " + (c.before.empty() ? std::string("(none)") : "\"" + c.before + "\"") + " -> " +
               (c.after.empty() ? std::string("(none)") : "\"" + c.after + "\"");
    return out;
}

} // namespace

Command add_diff(CLI::App& cli) {
    Command c;
    c.app = cli.add_subcommand("diff", "shows what changed between two configurations (or bank3.bin files)");
    auto a = std::make_shared<std::string>();
    auto b = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    c.app->add_flag("--json", *json, "one JSON object instead of text");
    c.app->add_option("A", *a, "configuration directory or bank3.bin")->required();
    c.app->add_option("B", *b, "configuration directory or bank3.bin")->required();
    c.run = [a, b, json] {
        std::error_code ec;
        // A bank file holds what the device gets: the documents on the other side are compared as built.
        const bool as_device = !fs::is_directory(*a, ec) || !fs::is_directory(*b, ec);
        const Loaded<ConfigurationView> va = view_of(*a, as_device);
        if (va.failed()) {
            std::cerr << "error: " << va.message() << "\n";
            return 1;
        }
        const Loaded<ConfigurationView> vb = view_of(*b, as_device);
        if (vb.failed()) {
            std::cerr << "error: " << vb.message() << "\n";
            return 1;
        }
        const std::vector<Change> changes = diff_configurations(va.value(), vb.value());
        if (*json) {
            nlohmann::json list = nlohmann::json::array();
            for (const Change& ch : changes)
                list.push_back({{"kind", change_kind_name(ch.kind)},
                                {"area", ch.area},
                                {"where", ch.where},
                                {"field", ch.field},
                                {"before", ch.before},
                                {"after", ch.after}});
            const nlohmann::json out = {{"a", *a},
                                        {"b", *b},
                                        {"compared_as", as_device ? "device" : "documents"},
                                        {"equal", changes.empty()},
                                        {"changes", list}};
            std::cout << out.dump(2) << "\n";
        } else {
            for (const Change& ch : changes)
                std::cout << change_line(ch) << "\n";
            if (changes.empty())
                std::cout << "no differences\n";
            else
                std::cout << changes.size() << " difference(s)\n";
        }
        // A difference gives 1 just as a failure does, so scripts cannot tell the two apart by
        // status alone.
        return changes.empty() ? 0 : 1;
    };
    return c;
}

} // namespace gw::cli
