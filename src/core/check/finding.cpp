/*
 * Turns a finding's severity, document and place into the words that findings messages print.
 */
#include "core/check/finding.hpp"

#include "core/project/configuration_files.hpp"

namespace gw {

std::string_view severity_name(Severity s) {
    // Any severity other than Error reads as "warning".
    return s == Severity::Error ? "error" : "warning";
}

std::string_view document_file_name(ConfigurationDocument d) {
    switch (d) {
    case ConfigurationDocument::ParGen:
        return ParGenFileName;
    case ConfigurationDocument::Network:
        return MBusFileName;
    case ConfigurationDocument::Bdt:
        return BdtFileName;
    }
    // Reached only for a value outside the enum, and gives an empty name.
    return {};
}

std::string place_words(const FindingPlace& place) {
    std::string out;
    const auto add = [&](const std::string& part) {
        if (!out.empty()) out += ", ";
        out += part;
    };
    // Node 3 with "Heat meter" gives `node 3 ("Heat meter")`; an empty description drops the
    // bracketed part.
    const auto numbered = [](const char* what, int number, const std::string& description) {
        std::string s = std::string(what) + " " + std::to_string(number);
        if (!description.empty()) s += " (\"" + description + "\")";
        return s;
    };
    // Zero numbers and an empty item are skipped, so the parts always come node, variable, row,
    // item, and a place with none of them gives "".
    if (place.node) add(numbered("node", place.node, place.node_description));
    if (place.variable) add(numbered("variable", place.variable, place.variable_description));
    if (place.row) add("row " + std::to_string(place.row));
    if (!place.item.empty()) add(place.item);
    return out;
}

} // namespace gw
