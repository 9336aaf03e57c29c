// Runs the built gatewright-cli.
#include <sys/wait.h>

#include <cstdlib>
#include <regex>

#include <gtest/gtest.h>

#include "common/product.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::read_file;

int run(const std::string& arguments, const fs::path& err) {
    const std::string command =
        std::string("'") + GW_CLI_PATH + "' " + arguments + " 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(text.substr(at));
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

struct CliEde : ::testing::Test {
    gw::test::TempDir dir;
    fs::path project = dir / "Plant";
    CliEde() {
        fs::create_directories(project);
        fs::copy(gw::test::fixture("bacnet/boiler_energy/ParGen.xml"), project / "ParGen.xml");
        fs::copy(gw::test::fixture("bacnet/boiler_energy/M_Bus.xml"), project / "M_Bus.xml");
    }
};

TEST_F(CliEde, WritesTheExampleWithTheDirectoryNameAndTheCurrentTime) {
    ASSERT_EQ(run("ede " + quoted(project / "") + " " + quoted(dir / "out.csv"), dir / "err.txt"), 0);
    EXPECT_EQ(read_file(dir / "err.txt"), "");
    auto got = lines_of(read_file(dir / "out.csv"));
    auto want = lines_of(read_file(gw::test::fixture("bacnet/boiler_energy/expected.csv")));
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(std::regex_match(
        got[2], std::regex(R"(TIMESTAMP_OF_LAST_CHANGE;\d\d:\d\d:\d\d \d\d/\d\d/\d{4};;;;;;)")))
        << got[2];
    got.erase(got.begin() + 2);
    want.erase(want.begin() + 2);
    if (gw::product::MakerHost == "www.norvex.com")
        EXPECT_EQ(got, want);
    else
        EXPECT_EQ(got.size(), want.size());
}

TEST_F(CliEde, DashWritesToStandardOutput) {
    ASSERT_EQ(run("ede " + quoted(project) + " - --name P >" + quoted(dir / "stdout.csv"), dir / "err.txt"),
              0);
    ASSERT_EQ(run("ede " + quoted(project) + " " + quoted(dir / "file.csv") + " --name P", dir / "err.txt"),
              0);
    auto from_stdout = lines_of(read_file(dir / "stdout.csv"));
    auto from_file = lines_of(read_file(dir / "file.csv"));
    ASSERT_EQ(from_stdout.size(), from_file.size());
    from_stdout.erase(from_stdout.begin() + 2); // the time stamps may differ by a second
    from_file.erase(from_file.begin() + 2);
    EXPECT_EQ(from_stdout, from_file);
}

TEST_F(CliEde, NameOptionAndErrors) {
    ASSERT_EQ(
        run("ede " + quoted(project) + " " + quoted(dir / "out.csv") + " --name 'Site 7'", dir / "err.txt"),
        0);
    const std::string text = read_file(dir / "out.csv");
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "PROJECT_NAME; " + std::string(gw::product::MakerHost) + "-GW4011-Site 7;;;;;;");

    // Not a configuration directory, an unreadable document, an unwritable target: status 1, one line.
    gw::test::write_file(dir / "Broken" / "M_Bus.xml", "<M-Bus_Network>");
    const std::pair<std::string, std::string> failures[] = {
        {"ede " + quoted(dir / "missing") + " " + quoted(dir / "a.csv"), "missing"},
        {"ede " + quoted(dir / "Broken") + " " + quoted(dir / "a.csv"), "M_Bus.xml"},
        {"ede " + quoted(project) + " " + quoted(dir / "no" / "a.csv"), "a.csv"},
    };
    for (const auto& [args, names] : failures) {
        EXPECT_EQ(run(args, dir / "err.txt"), 1) << args;
        const std::string err = read_file(dir / "err.txt");
        EXPECT_NE(err.find(names), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_FALSE(fs::exists(dir / "a.csv"));

    EXPECT_EQ(run("ede " + quoted(project), dir / "err.txt"), 2); // OUTPUT missing
}

} // namespace
