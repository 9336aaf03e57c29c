#include "cli/result_output.hpp"

#include "scan/output_buffer.hpp"
#include "scan/result_json.hpp"
#include "scan/result_texts.hpp"

namespace gw::cli {

void print_slave_tree(std::ostream& out, const scan::TSlave_MBus& s) {
    scan::OutputBuffer text;
    scan::append_result_tree(text, s);
    out << text.view();
}

std::string scan_json(const scan::SlaveList& slaves, const ScanJsonSummary& summary) {
    scan::OutputBuffer out;
    out.append("{\n  \"scan\": ");
    scan::append_json_string(out, summary.scan);
    out.append(summary.interrupted ? ",\n  \"interrupted\": true,\n  \"slaves\": ["
                                   : ",\n  \"interrupted\": false,\n  \"slaves\": [");
    bool first_slave = true;
    for (const scan::TSlave_MBus& s : slaves) {
        out.append(first_slave ? "\n    {\n      \"slave\": " : ",\n    {\n      \"slave\": ");
        first_slave = false;
        scan::append_slave_json(out, s, 3);
        out.append(",\n      \"variables\": [");
        bool first_var = true;
        for (const scan::TVariable_MBus& v : s.List_Var) {
            out.append(first_var ? "\n        " : ",\n        ");
            first_var = false;
            scan::append_variable_json(out, v, 4);
        }
        out.append(first_var ? "]\n    }" : "\n      ]\n    }");
    }
    out.append(first_slave ? "],\n  \"collisions\": [" : "\n  ],\n  \"collisions\": [");
    bool first_id = true;
    for (const std::string& id : summary.collisions) {
        out.append(first_id ? "\n    " : ",\n    ");
        first_id = false;
        scan::append_json_string(out, id);
    }
    out.append(first_id ? "],\n" : "\n  ],\n");
    out.append("  \"ignored_datagrams\": {\n    \"foreign\": " + std::to_string(summary.foreign) +
               ",\n    \"oversize\": " + std::to_string(summary.oversize) +
               ",\n    \"late\": " + std::to_string(summary.late) + "\n  }\n}\n");
    return std::string(out.view());
}

} // namespace gw::cli
