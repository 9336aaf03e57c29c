// Runs the built gatewright-cli decode.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/programs.hpp"
#include "support/temp_dir.hpp"
#include "support/text_lines.hpp"
#include "telegram_builder.hpp"

namespace gw {
namespace {

using Args = std::vector<std::string>;
using test::lines_of;

// gatewright-cli with these arguments, reading `input` on standard input.
test::ProcessResult run(const Args& arguments, const std::string& input = "") {
    // `input` is fed to the child's standard input; an empty string gives it nothing to read.
    test::ProcessOptions options;
    options.input = input;
    return test::run_cli(arguments, options);
}

// Only the first line of the fixture. With no newline, `find` gives npos and the whole text is
// kept.
std::string fixture_line(const char* name) {
    std::string text = test::read_file(test::fixture(name));
    return text.substr(0, text.find('\n'));
}

// Each byte becomes two lowercase digits followed by `separator`, including after the last byte:
// {0x68, 0x0a} with " " gives "68 0a ".
std::string to_hex(const std::vector<std::uint8_t>& bytes, const std::string& separator) {
    std::string out;
    for (auto b : bytes) {
        out += "0123456789abcdef"[b >> 4];
        out += "0123456789abcdef"[b & 15];
        out += separator;
    }
    return out;
}

TEST(CliDecode, TextIsTheResultTreeIndentedByDepth) {
    const auto r = run({"decode", fixture_line("scan/gas_meter.hex")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto out = lines_of(r.out);
    // A header line, then seven variables of 13 lines each: 1 + 91 = 92.
    ASSERT_EQ(out.size(), 1u + 7 * 13);
    EXPECT_EQ(
        out[0],
        "Primary Address = 32 - Secondary Address = 01 - Manufacturer = GWR(7922) - Version = 51 - Type = 3");
    const std::vector<std::string> first_variable(out.begin() + 1, out.begin() + 14);
    const std::vector<std::string> expected = {
        "  Value = 563.412 - Type = Volume m3 (U0S0T0)",
        "    Storage Number = 0",
        "    Tariff = 0",
        "    Unit = 0",
        "    Data Field = 8 Digit BCD",
        "    Function Field = Istantaneous value",
        "    Type = Volume m3",
        "    Value = 563.412",
        "    DIF = $0C",
        "    VIF = $13",
        "    DIFE = ",
        "    VIFE = ",
        "    DATA = $12345600",
    };
    EXPECT_EQ(first_variable, expected);
}

TEST(CliDecode, JsonFromStandardInput) {
    // The low bit of the byte before the last is flipped, which is the frame's checksum in an
    // M-Bus long frame.
    auto bad_checksum = test::telegram("02 13 39 30");
    bad_checksum[bad_checksum.size() - 2] ^= 1;

    // The input mixes CRLF, an empty line and a blank one (both skipped, so three telegrams), hex
    // without separators, and hex with spaces and a trailing space.
    const std::string input = fixture_line("scan/heat_meter.hex") + "\r\n\n   \n" + to_hex(bad_checksum, "") +
                              "\n" + to_hex(test::telegram("02 13 39 30 1F"), " ") + "\n";
    const auto r = run({"decode", "--json"}, input);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    const auto& telegrams = doc.at("telegrams");
    ASSERT_EQ(telegrams.size(), 3u);

    const auto& heat = telegrams[0];
    EXPECT_EQ(heat.at("valid"), true);
    EXPECT_EQ(heat.at("complete"), true);
    EXPECT_EQ(heat.at("slave").at("Secondary_Addresss"), "12345678");
    EXPECT_EQ(heat.at("slave").at("descManufacture"), "GWR");
    EXPECT_FALSE(heat.at("slave").contains("List_Var"));
    const auto& vars = heat.at("variables");
    ASSERT_EQ(vars.size(), 17u);
    std::vector<std::string> keys;
    // Key order in a JSON object carries no meaning, so the keys are sorted before comparing.
    for (const auto& [key, value] : vars[4].items())
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    const std::vector<std::string> expected_keys = {"DIF",
                                                    "DIFE",
                                                    "DataFieldStr",
                                                    "Desc_Type_Data",
                                                    "FunctionFieldStr",
                                                    "Is_BCD",
                                                    "Type_Data_Vife",
                                                    "VIF",
                                                    "VIFE",
                                                    "VIF_ASCII",
                                                    "ValueStr",
                                                    "device",
                                                    "dimension",
                                                    "function_fild",
                                                    "nbyte",
                                                    "storage_number",
                                                    "tarif",
                                                    "totdati",
                                                    "type_data",
                                                    "value"};
    EXPECT_EQ(keys, expected_keys);
    EXPECT_EQ(vars[4].at("ValueStr"), "71.2");
    EXPECT_DOUBLE_EQ(vars[4].at("value").get<double>(), 71.2);
    // The literal is split so that "C" is not read as part of the `\xB0` hex escape.
    EXPECT_EQ(vars[4].at("Desc_Type_Data"), "Flow Temperature \xC2\xB0"
                                            "C");
    EXPECT_EQ(vars[4].at("VIF"), 0x5A);
    EXPECT_EQ(vars[4].at("Is_BCD"), true);
    EXPECT_EQ(vars[7].at("ValueStr"), "26/01/26 14:30");
    // A date has no numeric value: "value" is null and only "ValueStr" carries it.
    EXPECT_TRUE(vars[7].at("value").is_null());

    // A telegram that fails its check stays in the list, with no slave and no variables.
    EXPECT_EQ(telegrams[1].at("valid"), false);
    EXPECT_TRUE(telegrams[1].at("slave").is_null());
    EXPECT_TRUE(telegrams[1].at("variables").empty());

    EXPECT_EQ(telegrams[2].at("valid"), true);
    // The one trailing extra byte leaves `complete` false while the single record still decodes.
    EXPECT_EQ(telegrams[2].at("complete"), false);
    EXPECT_EQ(telegrams[2].at("variables").size(), 1u);
}

TEST(CliDecode, FailedFrameCheckIsReportedNotAnError) {
    // A failed frame check is printed on standard output and still exits 0.
    const auto r = run({"decode", "68 04 04 68 08 01 72 00 7B 16"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Telegram 1: frame check failed\n");
}

TEST(CliDecode, InvalidHexArgumentIsNamedAndNothingIsPrinted) {
    struct Case {
        Args arguments;
        std::string named;
    };
    const std::string good = fixture_line("scan/gas_meter.hex");
    // The cases are a non-hex digit, an odd digit count and an empty argument. The third shows
    // that "--json" is not counted, since the empty string is argument 1.
    const Case cases[] = {
        {{"decode", good, "68 0G"}, "argument 2"},
        {{"decode", good, "68 0"}, "argument 2"},
        {{"decode", "--json", ""}, "argument 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const auto r = run(c.arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        // Exactly one line of error output.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // An unknown option exits 2, unlike the 1 used for bad telegrams.
    EXPECT_EQ(run({"decode", "--bogus"}).status, 2);
}

// Standard input is decoded as it is read: a bad line stops the run after what came before it, and
// an unfinished JSON document stays unclosed so that it cannot pass for a complete one.
TEST(CliDecode, InvalidHexLineStopsAfterTheTelegramsBeforeIt) {
    const std::string gas = fixture_line("scan/gas_meter.hex");
    const std::string input = gas + "\n\n0x68\n" + fixture_line("scan/heat_meter.hex") + "\n";
    for (const Args& command : {Args{"decode"}, Args{"decode", "--json"}}) {
        SCOPED_TRACE(command.back());
        const auto r = run(command, input);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "error: line 3 of standard input is not a telegram in hexadecimal: \"0x68\"\n");
        const std::string gas_alone = run(command, gas + "\n").out;
        if (command.size() == 1) {
            EXPECT_EQ(r.out, gas_alone);
        } else {
            // The end of a complete JSON document. The failed run's output must equal the gas-only
            // output without it.
            const std::string closing = "\n  ]\n}\n";
            ASSERT_GT(gas_alone.size(), closing.size());
            EXPECT_EQ(r.out, gas_alone.substr(0, gas_alone.size() - closing.size()));
        }
    }
}

// The documents written before decoding streamed, for replies that reach every form of the output:
// the meter fixtures, a failed frame check, more data to follow, no records, escaped and non-ASCII
// characters, numbers from 1e-9 to 1e42 with infinities, NaN and -0, storage, tariff and subunit,
// and every kind of date.
TEST(CliDecode, OutputIsUnchangedByteForByte) {
    const std::string input = test::read_file(test::fixture("scan/decode_golden.hex"));
    // The same telegrams given as arguments must produce the same JSON as when read from standard
    // input.
    Args with_arguments = {"decode", "--json"};
    for (const std::string& line : lines_of(input))
        with_arguments.push_back(line);
    struct Case {
        Args command;
        std::string input;
        const char* expected;
    };
    const Case cases[] = {
        {{"decode"}, input, "scan/decode_golden.txt"},
        {{"decode", "--json"}, input, "scan/decode_golden.json"},
        {with_arguments, "", "scan/decode_golden.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto r = run(c.command, c.input);
        EXPECT_EQ(r.status, 0) << r.err;
        // The whole output is compared, so any differing byte fails the case.
        EXPECT_TRUE(r.out == test::read_file(test::fixture(c.expected)));
    }
}

TEST(CliDecode, OutputThatCannotBeWrittenIsAnError) {
    // Writes to /dev/full fail with "No space left on device".
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    test::ProcessOptions to_full_disk;
    to_full_disk.output_file = "/dev/full";
    for (const Args& format : {Args{}, Args{"--json"}}) {
        SCOPED_TRACE(format.empty() ? "text" : "json");
        Args command = {"decode"};
        command.insert(command.end(), format.begin(), format.end());
        command.push_back(fixture_line("scan/gas_meter.hex"));
        const auto r = test::run_cli(command, to_full_disk);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "error: cannot write the output: No space left on device\n");
    }
}

TEST(CliDecode, EachTelegramIsAnsweredBeforeTheNextArrives) {
    const std::string gas = fixture_line("scan/gas_meter.hex");
    const std::string heat = fixture_line("scan/heat_meter.hex");
    // Reference outputs from one telegram per run.
    const std::string gas_out = run({"decode", gas}).out;
    const std::string heat_out = run({"decode", heat}).out;

    test::Process::Options piped;
    piped.piped_input = true;
    test::Process cli(test::cli_program(), {"decode"}, piped);
    cli.write(gas + "\n");
    // Reading exactly the gas output while standard input is still open shows that the first
    // telegram is answered before more input arrives.
    EXPECT_EQ(cli.read(gas_out.size(), std::chrono::seconds(30)), gas_out); // while the input is still open
    cli.write(heat + "\n");
    cli.close_input();
    // After input closes, what remains is exactly the heat meter's output.
    EXPECT_EQ(cli.read_rest(), heat_out);
    EXPECT_EQ(cli.wait(), 0);
}

} // namespace
} // namespace gw
