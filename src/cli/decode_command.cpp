// gatewright-cli decode [--json] [HEX ...]: runs the frame check on reply telegrams given in hexadecimal
// and decodes each valid one as the first telegram of a new slave.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/commands.hpp"
#include "cli/result_output.hpp"
#include "scan/frame_check.hpp"
#include "scan/slave_telegram.hpp"

namespace gw::cli {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view decimal_separator = ".";

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Pairs of hex digits, blanks anywhere; nothing for any other character, an odd digit count or no digit.
std::optional<Bytes> parse_hex(std::string_view text) {
    Bytes out;
    int high = -1;
    for (char c : text) {
        if (is_blank(c)) continue;
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0 || out.empty()) return std::nullopt;
    return out;
}

// The offending text in a one-line message.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text)
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return out;
}

struct Input {
    std::string text;
    std::string where; // "argument 2", "line 3 of standard input"
};

std::vector<Input> read_inputs(const std::vector<std::string>& args) {
    std::vector<Input> inputs;
    if (!args.empty()) {
        for (std::size_t i = 0; i < args.size(); ++i)
            inputs.push_back({args[i], "argument " + std::to_string(i + 1)});
        return inputs;
    }
    std::string line;
    for (std::size_t n = 1; std::getline(std::cin, line); ++n) {
        bool blank = true;
        for (char c : line)
            blank = blank && is_blank(c);
        if (!blank) inputs.push_back({line, "line " + std::to_string(n) + " of standard input"});
    }
    return inputs;
}

int run_decode(const std::vector<std::string>& args, bool json) {
    const std::vector<Input> inputs = read_inputs(args);
    std::vector<Bytes> telegrams;
    for (const Input& in : inputs) {
        auto bytes = parse_hex(in.text);
        if (!bytes) {
            std::cerr << "error: " << in.where << " is not a telegram in hexadecimal: \"" << shown(in.text)
                      << "\"\n";
            return 1;
        }
        telegrams.push_back(std::move(*bytes));
    }

    scan::SlaveList slaves;
    Json list = Json::array();
    for (std::size_t i = 0; i < telegrams.size(); ++i) {
        const Bytes& t = telegrams[i];
        if (!scan::is_valid_telegram(t)) {
            if (json)
                list.push_back({{"valid", false},
                                {"complete", nullptr},
                                {"slave", nullptr},
                                {"variables", Json::array()}});
            else
                std::cout << "Telegram " << i + 1 << ": frame check failed\n";
            continue;
        }
        const auto r = scan::Decode_Slave_Telegram(slaves, t, true, decimal_separator);
        const scan::TSlave_MBus& s = slaves[r.slave_index];
        if (json) {
            Json vars = Json::array();
            for (const auto& v : s.List_Var)
                vars.push_back(variable_json(v));
            list.push_back({{"valid", true},
                            {"complete", r.last_telegram},
                            {"slave", slave_json(s)},
                            {"variables", std::move(vars)}});
        } else {
            print_slave_tree(std::cout, s);
        }
    }
    if (json) std::cout << Json{{"telegrams", std::move(list)}}.dump(2) << "\n";
    return 0;
}

} // namespace

Command add_decode(CLI::App& cli) {
    Command c;
    c.app =
        cli.add_subcommand("decode", "decodes M-Bus reply telegrams given in hexadecimal (blanks allowed), "
                                     "as arguments or one per line of standard input");
    auto json = std::make_shared<bool>(false);
    auto hex = std::make_shared<std::vector<std::string>>();
    c.app->add_flag("--json", *json, "one JSON object {\"telegrams\":[...]} instead of the result tree");
    c.app->add_option("HEX", *hex, "reply telegrams; standard input is read when none is given");
    c.run = [json, hex] { return run_decode(*hex, *json); };
    return c;
}

} // namespace gw::cli
