// Runs the built gatewright-cli decode.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/temp_dir.hpp"
#include "telegram_builder.hpp"

extern char** environ;

namespace gw {
namespace {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

CliResult run(const std::string& arguments, const std::string& input = "") {
    test::TempDir dir;
    test::write_file(dir / "in.txt", input);
    const std::string command = std::string("'") + GW_CLI_PATH + "' " + arguments + " <'" +
                                (dir / "in.txt").string() + "' >'" + (dir / "out.txt").string() + "' 2>'" +
                                (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    CliResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = test::read_file(dir / "out.txt");
    r.err = test::read_file(dir / "err.txt");
    return r;
}

std::string fixture_line(const char* name) {
    std::string text = test::read_file(test::fixture(name));
    return text.substr(0, text.find('\n'));
}

std::string to_hex(const std::vector<std::uint8_t>& bytes, const std::string& separator) {
    std::string out;
    for (auto b : bytes) {
        out += "0123456789abcdef"[b >> 4];
        out += "0123456789abcdef"[b & 15];
        out += separator;
    }
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(CliDecode, TextIsTheResultTreeIndentedByDepth) {
    const CliResult r = run("decode '" + fixture_line("scan/gas_meter.hex") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto out = lines(r.out);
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
    auto bad_checksum = test::telegram("02 13 39 30");
    bad_checksum[bad_checksum.size() - 2] ^= 1;

    const std::string input = fixture_line("scan/heat_meter.hex") + "\r\n\n   \n" + to_hex(bad_checksum, "") +
                              "\n" + to_hex(test::telegram("02 13 39 30 1F"), " ") + "\n";
    const CliResult r = run("decode --json", input);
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
    EXPECT_EQ(vars[4].at("Desc_Type_Data"), "Flow Temperature \xC2\xB0"
                                            "C");
    EXPECT_EQ(vars[4].at("VIF"), 0x5A);
    EXPECT_EQ(vars[4].at("Is_BCD"), true);
    EXPECT_EQ(vars[7].at("ValueStr"), "26/01/26 14:30");
    EXPECT_TRUE(vars[7].at("value").is_null());

    EXPECT_EQ(telegrams[1].at("valid"), false);
    EXPECT_TRUE(telegrams[1].at("slave").is_null());
    EXPECT_TRUE(telegrams[1].at("variables").empty());

    EXPECT_EQ(telegrams[2].at("valid"), true);
    EXPECT_EQ(telegrams[2].at("complete"), false);
    EXPECT_EQ(telegrams[2].at("variables").size(), 1u);
}

TEST(CliDecode, FailedFrameCheckIsReportedNotAnError) {
    const CliResult r = run("decode '68 04 04 68 08 01 72 00 7B 16'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Telegram 1: frame check failed\n");
}

TEST(CliDecode, InvalidHexArgumentIsNamedAndNothingIsPrinted) {
    struct Case {
        std::string arguments;
        std::string named;
    };
    const std::string good = "'" + fixture_line("scan/gas_meter.hex") + "'";
    const Case cases[] = {
        {"decode " + good + " '68 0G'", "argument 2"},
        {"decode " + good + " '68 0'", "argument 2"},
        {"decode --json ''", "argument 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliResult r = run(c.arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(run("decode --bogus").status, 2);
}

// Standard input is decoded as it is read: a bad line stops the run after what came before it, and
// an unfinished JSON document stays unclosed so that it cannot pass for a complete one.
TEST(CliDecode, InvalidHexLineStopsAfterTheTelegramsBeforeIt) {
    const std::string gas = fixture_line("scan/gas_meter.hex");
    const std::string input = gas + "\n\n0x68\n" + fixture_line("scan/heat_meter.hex") + "\n";
    for (const std::string format : {"", " --json"}) {
        SCOPED_TRACE(format);
        const CliResult r = run("decode" + format, input);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "error: line 3 of standard input is not a telegram in hexadecimal: \"0x68\"\n");
        const std::string gas_alone = run("decode" + format, gas + "\n").out;
        if (format.empty()) {
            EXPECT_EQ(r.out, gas_alone);
        } else {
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
    std::string arguments;
    for (const std::string& line : lines(input))
        arguments += " '" + line + "'";
    struct Case {
        std::string command;
        std::string input;
        const char* expected;
    };
    const Case cases[] = {
        {"decode", input, "scan/decode_golden.txt"},
        {"decode --json", input, "scan/decode_golden.json"},
        {"decode --json" + arguments, "", "scan/decode_golden.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const CliResult r = run(c.command, c.input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out == test::read_file(test::fixture(c.expected)));
    }
}

TEST(CliDecode, OutputThatCannotBeWrittenIsAnError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    test::TempDir dir;
    for (const std::string format : {"", " --json"}) {
        SCOPED_TRACE(format);
        const std::string command = std::string("'") + GW_CLI_PATH + "' decode" + format + " '" +
                                    fixture_line("scan/gas_meter.hex") + "' >/dev/full 2>'" +
                                    (dir / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        EXPECT_EQ(test::read_file(dir / "err.txt"),
                  "error: cannot write the output: No space left on device\n");
    }
}

// A child process fed through a pipe, whose output is read as it comes.
class PipedCli {
public:
    explicit PipedCli(const std::vector<std::string>& arguments) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        for (int fd : {in[0], in[1], out[0], out[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<std::string> args = {GW_CLI_PATH};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, GW_CLI_PATH, &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        to_child_ = in[1];
        from_child_ = out[0];
    }
    ~PipedCli() {
        close_input();
        close(from_child_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }

    void write_line(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(to_child_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void close_input() {
        if (to_child_ >= 0) close(to_child_);
        to_child_ = -1;
    }
    // What the child writes until it has written `size` bytes, waiting at most 10 s for each piece.
    std::string read(std::size_t size) {
        std::string got;
        char block[4096];
        while (got.size() < size) {
            pollfd p{from_child_, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0) break;
            const ssize_t n = ::read(from_child_, block, sizeof block);
            if (n <= 0) break;
            got.append(block, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
};

TEST(CliDecode, EachTelegramIsAnsweredBeforeTheNextArrives) {
    const std::string gas = fixture_line("scan/gas_meter.hex");
    const std::string heat = fixture_line("scan/heat_meter.hex");
    const std::string gas_out = run("decode '" + gas + "'").out;
    const std::string heat_out = run("decode '" + heat + "'").out;

    PipedCli cli({"decode"});
    cli.write_line(gas);
    EXPECT_EQ(cli.read(gas_out.size()), gas_out); // while the input is still open
    cli.write_line(heat);
    cli.close_input();
    EXPECT_EQ(cli.read(heat_out.size() + 1), heat_out);
}

} // namespace
} // namespace gw
