/*
 * Selects which of the configuration checks' findings Update Device shows before it builds, and
 * formats a list of findings as one window message using the language table's texts.
 */
#include "core/check/findings_text.hpp"

#include <algorithm>

#include "core/check/configuration_checks.hpp"
#include "core/lang/language_table.hpp"
#include "core/lang/messages.hpp"

namespace gw {

std::vector<Finding> findings_before_build(const Configuration& configuration, const LanguageTable& texts) {
    std::vector<Finding> findings = check_configuration(configuration, texts);
    // Findings are dropped by comparing check names as text, so a check renamed elsewhere would
    // slip through this filter.
    std::erase_if(findings, [](const Finding& f) {
        return f.check == "document-unreadable" || f.check == "image-limits" ||
               f.check == "object-name-repeated";
    });
    return findings;
}

std::string findings_message(const std::vector<Finding>& findings, const LanguageTable& texts,
                             std::size_t shown) {
    std::string out = texts[msg::CheckFindingsLead];
    // At most `shown` lines are listed; with shown at 0 the message is just the lead and the count
    // line.
    const std::size_t listed = std::min(shown, findings.size());
    for (std::size_t i = 0; i < listed; ++i) {
        const Finding& f = findings[i];
        out += "\n" + texts[f.severity == Severity::Error ? msg::CheckError : msg::CheckWarning] + ": " +
               std::string(document_file_name(f.document));
        // An empty place leaves out its segment, giving for example "Error: ParGen.xml: text".
        if (const std::string where = place_words(f.place); !where.empty()) out += ": " + where;
        out += ": " + f.text;
    }
    // With 25 findings and shown at 20, the tail is CheckMoreFindings followed directly by "5",
    // with no separator added.
    if (listed < findings.size())
        out += "\n" + texts[msg::CheckMoreFindings] + std::to_string(findings.size() - listed);
    return out;
}

} // namespace gw
