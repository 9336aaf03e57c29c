/*
 * Writes scan results as text trees or as the scan JSON document. Both stream through BlockOutput,
 * so the output never collects in memory as one string. Serializers append into its buffer, and
 * the writer calls block_written after each whole slave or variable, which hands the buffer to the
 * stream once it reaches 64 KiB. The destructor writes whatever is left. The JSON is laid out by
 * hand, with a "first" flag per array to place commas and closing brackets.
 */
#include "cli/result_output.hpp"

#include <algorithm>

#include "core/decoder/output_buffer.hpp"
#include "core/decoder/result_json.hpp"
#include "core/decoder/result_texts.hpp"

namespace gw::cli {

namespace {

constexpr std::size_t output_block = 64 * 1024;

// A buffer handed to the stream whenever it has grown to a block.
class BlockOutput {
public:
    explicit BlockOutput(std::ostream& out) : out_(out) {}
    // Because the destructor writes the remainder, a writer needs no final flush call.
    ~BlockOutput() { flush(); }
    BlockOutput(const BlockOutput&) = delete;
    BlockOutput& operator=(const BlockOutput&) = delete;

    scan::OutputBuffer& buffer() { return buffer_; }
    void append(std::string_view text) { buffer_.append(text); }
    // This is called only between whole items, so a block never splits one slave's tree or one
    // variable's JSON. The buffer may pass the threshold by up to the size of the last item.
    void block_written() {
        if (buffer_.size() >= output_block) flush();
    }
    void flush() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

private:
    std::ostream& out_;
    scan::OutputBuffer buffer_{2 * output_block};
};

} // namespace

void write_slave_trees(std::ostream& out, const scan::ScannedMeterList& slaves) {
    BlockOutput o(out);
    for (const scan::ScannedMeter& s : slaves) {
        scan::append_result_tree(o.buffer(), s);
        o.block_written();
    }
}

void write_scan_json(std::ostream& stream, const scan::ScannedMeterList& slaves,
                     const ScanJsonSummary& summary) {
    BlockOutput out(stream);
    out.append("{\n  \"scan\": ");
    scan::append_json_string(out.buffer(), summary.scan);
    out.append(summary.interrupted ? ",\n  \"interrupted\": true,\n  \"slaves\": ["
                                   : ",\n  \"interrupted\": false,\n  \"slaves\": [");
    bool first_slave = true;
    std::size_t index = 0;
    for (const scan::ScannedMeter& s : slaves) {
        out.append(first_slave ? "\n    {\n      \"slave\": " : ",\n    {\n      \"slave\": ");
        first_slave = false;
        scan::append_meter_json(out.buffer(), s, 3);
        // bauds is indexed in step with slaves, and a slave with no entry or an empty one gets no
        // baud keys. For example, rates {2400, 300} give "baud": 2400, "bauds": [2400, 300].
        if (index < summary.bauds.size() && !summary.bauds[index].empty()) {
            const auto& rates = summary.bauds[index];
            std::string text =
                ",\n      \"baud\": " + std::to_string(rates.front()) + ",\n      \"bauds\": [";
            for (std::size_t r = 0; r < rates.size(); ++r)
                text += (r ? ", " : "") + std::to_string(rates[r]);
            out.append(text + "]");
        }
        ++index;
        out.append(",\n      \"variables\": [");
        bool first_var = true;
        for (const scan::DecodedValue& v : s.values) {
            out.append(first_var ? "\n        " : ",\n        ");
            first_var = false;
            scan::append_variable_json(out.buffer(), v, 4);
            out.block_written();
        }
        // An empty variable list closes as "variables": [] on the same line. Otherwise the closing
        // bracket goes on its own line, indented under the key.
        out.append(first_var ? "]\n    }" : "\n      ]\n    }");
    }
    out.append(first_slave ? "],\n  \"collisions\": [" : "\n  ],\n  \"collisions\": [");
    bool first_id = true;
    for (const std::string& id : summary.collisions) {
        out.append(first_id ? "\n    " : ",\n    ");
        first_id = false;
        scan::append_json_string(out.buffer(), id);
    }
    out.append(first_id ? "],\n" : "\n  ],\n");
    // shared_numbers is left out entirely when empty, whereas collisions is always written, even
    // as [].
    if (!summary.shared_numbers.empty()) {
        out.append("  \"shared_numbers\": [");
        bool first_shared = true;
        for (const auto& [id, addresses] : summary.shared_numbers) {
            out.append(first_shared ? "\n    {\"id\": " : ",\n    {\"id\": ");
            first_shared = false;
            scan::append_json_string(out.buffer(), id);
            out.append(", \"meters\": [");
            for (std::size_t i = 0; i < addresses.size(); ++i) {
                if (i) out.append(", ");
                scan::append_json_string(out.buffer(), addresses[i]);
            }
            out.append("]}");
        }
        out.append("\n  ],\n");
    }
    out.append("  \"ignored_datagrams\": {\n    \"foreign\": " + std::to_string(summary.foreign) +
               ",\n    \"oversize\": " + std::to_string(summary.oversize) +
               ",\n    \"late\": " + std::to_string(summary.late) + "\n  }\n}\n");
}

std::string rate_heading(std::int32_t baud) {
    return "=== " + std::to_string(baud) + " baud ===";
}

// The trees of a scan over several rates, under a heading per rate: each meter under the first rate
// it answered at, with the others it answered at after its tree.
void write_trees_by_rate(std::ostream& out, const scan::ScannedMeterList& slaves,
                         const std::vector<std::vector<std::int32_t>>& bauds) {
    // Headings follow the order in which each slave's first rate first appears, each rate once.
    // For example, bauds {{300},{2400,300},{300}} give the order 300, 2400.
    std::vector<std::int32_t> order;
    for (const auto& rates : bauds)
        if (!rates.empty() && std::find(order.begin(), order.end(), rates.front()) == order.end())
            order.push_back(rates.front());
    for (const std::int32_t baud : order) {
        out << rate_heading(baud) << "\n";
        // Going over all slaves under each heading keeps each meter's place within its rate.
        // Slaves past the end of bauds are never printed.
        for (std::size_t i = 0; i < slaves.size() && i < bauds.size(); ++i) {
            if (bauds[i].empty() || bauds[i].front() != baud) continue;
            // Each meter is passed alone in a one-element list, so its BlockOutput writes the tree
            // to the stream before the "also answered" line follows it.
            write_slave_trees(out, scan::ScannedMeterList{slaves[i]});
            if (bauds[i].size() > 1) {
                out << "(also answered at";
                for (std::size_t r = 1; r < bauds[i].size(); ++r)
                    out << (r > 1 ? ", " : " ") << bauds[i][r];
                out << " baud)\n";
            }
        }
    }
}

} // namespace gw::cli
