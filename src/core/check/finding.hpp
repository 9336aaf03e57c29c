#pragma once

#include <string>
#include <string_view>

namespace gw {

// What a check of a configuration found.
enum class Severity {
    Warning, // legal but suspicious: the device gets what the documents say
    Error,   // the device would not get what the documents say, or Update Device would refuse
};

// The document a finding is about.
enum class ConfigurationDocument { ParGen, Network, Bdt };

std::string_view severity_name(Severity s);                   // "error", "warning"
std::string_view document_file_name(ConfigurationDocument d); // "ParGen.xml", "M_Bus.xml", "BACnet_BDT.xml"

// Where in the document: numbers count from 1, 0 where they do not apply.
struct FindingPlace {
    int node = 0;
    std::string node_description;
    int variable = 0;
    std::string variable_description;
    int row = 0;      // a BDT row
    std::string item; // the element or attribute at fault, where one is
};

struct Finding {
    Severity severity = Severity::Warning;
    ConfigurationDocument document = ConfigurationDocument::Network;
    FindingPlace place;
    std::string_view check; // the name of the check that found it ("duplicate-primary-address", ...)
    int message = 0;        // the language-table index of the message, 0 when it has none
    std::string text;       // the message in words (UTF-8)
};

// "node 3 (\"Heat meter\"), variable 2 (\"Volume\")", "row 4", "BACnet_PORT": the place in words; empty
// for the document as a whole.
std::string place_words(const FindingPlace& place);

} // namespace gw
