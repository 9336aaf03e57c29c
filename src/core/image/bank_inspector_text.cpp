/*
 * Renders a BankInspection as plain text: a header with file, kind and size, then for each section
 * a "==" heading with its offset, size and any checksum verdict, its fields one per line, its
 * records one per line with name=value pairs, and last the problems. value_text gives every value
 * its text: strings quoted, numbers in decimal or hexadecimal by the field's flag.
 */
#include <cstdio>

#include "core/image/bank_inspector.hpp"

namespace gw::update {

namespace {

std::string value_text(const InspectField& f) {
    if (const auto* text = std::get_if<std::string>(&f.value)) return "\"" + *text + "\"";
    const std::uint64_t v = std::get<std::uint64_t>(f.value);
    char buf[32];
    if (f.hex)
        std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
    return buf;
}

} // namespace

std::string format_inspection(const BankInspection& bank) {
    char buf[160];
    std::string out = bank.file + ": " + bank.kind + ", " + std::to_string(bank.size) + " bytes\n";
    for (const InspectSection& s : bank.sections) {
        std::snprintf(buf, sizeof buf, "%s at 0x%06zX, %zu bytes", s.name.c_str(), s.offset, s.size);
        out += "\n== " + std::string(buf);
        // Sections that carry no checksum leave checksum_holds empty and print no verdict.
        if (s.checksum_holds) out += *s.checksum_holds ? ", checksum holds" : ", checksum DOES NOT HOLD";
        out += "\n";
        for (const InspectField& f : s.fields) {
            // Each field shows its file offset and its offset within the section; a field at
            // 0x50010 in a section at 0x50000 prints "+16".
            std::snprintf(buf, sizeof buf, "  0x%06zX  +%-5zu %-28s ", f.offset, f.offset - s.offset,
                          f.name.c_str());
            out += buf + value_text(f) + "\n";
        }
        for (const InspectRecord& r : s.records) {
            std::snprintf(buf, sizeof buf, "  0x%06zX  %s:", r.offset, r.label.c_str());
            out += buf;
            for (const InspectField& f : r.fields)
                out += " " + f.name + "=" + value_text(f);
            out += "\n";
        }
    }
    if (!bank.problems.empty()) {
        out += "\nProblems:\n";
        for (const std::string& p : bank.problems)
            out += "  " + p + "\n";
    }
    return out;
}

} // namespace gw::update
