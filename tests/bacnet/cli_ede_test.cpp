// Runs the built gatewright-cli.
#include <regex>

#include <gtest/gtest.h>

#include "core/common/product.hpp"
#include "support/programs.hpp"
#include "support/temp_dir.hpp"
#include "support/text_lines.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::read_file;
using gw::test::run_cli;

std::vector<std::string> lines_of(const std::string& text) {
    return gw::test::lines_of(text, "\r\n");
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
    const auto r = run_cli({"ede", (project / "").string(), (dir / "out.csv").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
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
    const auto to_stdout = run_cli({"ede", project.string(), "-", "--name", "P"});
    ASSERT_EQ(to_stdout.status, 0) << to_stdout.err;
    ASSERT_EQ(run_cli({"ede", project.string(), (dir / "file.csv").string(), "--name", "P"}).status, 0);
    EXPECT_FALSE(fs::exists(fs::current_path() / "-"));
    auto from_stdout = lines_of(to_stdout.out);
    auto from_file = lines_of(read_file(dir / "file.csv"));
    ASSERT_EQ(from_stdout.size(), from_file.size());
    from_stdout.erase(from_stdout.begin() + 2); // the time stamps may differ by a second
    from_file.erase(from_file.begin() + 2);
    EXPECT_EQ(from_stdout, from_file);
}

TEST_F(CliEde, NameOptionAndErrors) {
    ASSERT_EQ(run_cli({"ede", project.string(), (dir / "out.csv").string(), "--name", "Site 7"}).status, 0);
    const std::string text = read_file(dir / "out.csv");
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "PROJECT_NAME; " + std::string(gw::product::MakerHost) + "-GW4011-Site 7;;;;;;");

    // Not a configuration directory, an unreadable document, an unwritable target: status 1, one line.
    gw::test::write_file(dir / "Broken" / "M_Bus.xml", "<M-Bus_Network>");
    const std::pair<fs::path, fs::path> failures[] = {
        {dir / "missing", dir / "a.csv"},
        {dir / "Broken", dir / "a.csv"},
        {project, dir / "no" / "a.csv"},
    };
    const char* named[] = {"missing", "M_Bus.xml", "a.csv"};
    for (std::size_t k = 0; k < std::size(failures); ++k) {
        const auto r = run_cli({"ede", failures[k].first.string(), failures[k].second.string()});
        EXPECT_EQ(r.status, 1) << named[k];
        EXPECT_NE(r.err.find(named[k]), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(fs::exists(dir / "a.csv"));

    EXPECT_EQ(run_cli({"ede", project.string()}).status, 2); // OUTPUT missing
}

} // namespace

namespace {

TEST_F(CliEde, CompanionsGoBesideTheFileWhichStaysAsWithout) {
    const auto plain = run_cli({"ede", project.string(), (dir / "plain.csv").string(), "--name", "P"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const auto with =
        run_cli({"ede", project.string(), (dir / "Site_EDE.csv").string(), "--name", "P", "--companions"});
    ASSERT_EQ(with.status, 0) << with.err;
    auto a = lines_of(read_file(dir / "plain.csv")), b = lines_of(read_file(dir / "Site_EDE.csv"));
    ASSERT_EQ(a.size(), b.size());
    a.erase(a.begin() + 2); // the time stamps may differ by a second
    b.erase(b.begin() + 2);
    EXPECT_EQ(a, b);
    EXPECT_EQ(read_file(dir / "Site_Units.csv"),
              "#Encoding of BACnet Engineering Units;\r\n#Code;Unit Text\r\n"
              "18;watt-hours\r\n95;no-units\r\n");
    EXPECT_EQ(read_file(dir / "Site_ObjTypes.csv"),
              "#Encoding of BACnet Object Types;;;\r\n#Code;Object Type;;\r\n"
              "0;Analog Input;;\r\n14;Multistate Output;;\r\n"
              "48;Positive Integer Value;;\r\n");
    EXPECT_TRUE(fs::exists(dir / "Site_StateTexts.csv"));
    EXPECT_FALSE(fs::exists(dir / "plain_Units.csv"));

    const auto to_stdout = run_cli({"ede", project.string(), "-", "--companions"});
    EXPECT_EQ(to_stdout.status, 2);
    EXPECT_NE(to_stdout.err.find("--companions"), std::string::npos);
}

} // namespace
