// Runs the built gatewright-cli.
#include <gtest/gtest.h>

#include "support/programs.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::read_file;
using gw::test::run_cli;

// A path set by the build, pointing at the example configurations.
const fs::path Examples = GW_EXAMPLES_DIR;

TEST(CliReport, WritesTheReportOrSaysWhyNot) {
    gw::test::TempDir dir;
    // Arguments: the report command, a configuration directory, then the output file.
    const auto ok = run_cli({"report", (Examples / "sample-mstp").string(), (dir / "r.html").string()});
    ASSERT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.err, "");
    const std::string html = read_file(dir / "r.html");
    // rfind at position 0 tests only that the file begins with the doctype.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<td>sample-mstp</td>"), std::string::npos);
    EXPECT_NE(html.find("BACnet MS/TP"), std::string::npos);

    // "-" as the output sends the HTML to standard output; --name replaces the name shown, which
    // is otherwise the directory's own name, as the sample-mstp check shows.
    const auto named = run_cli({"report", (Examples / "sample-ip").string(), "-", "--name", "Boiler house"});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("<td>Boiler house</td>"), std::string::npos);

    fs::create_directories(dir / "empty");
    gw::test::write_file(dir / "broken" / "ParGen.xml", "<Par_Gen>");
    // A missing directory, an empty one and one with a broken ParGen.xml each end with status 1,
    // name the directory in the error and write no output file.
    for (const fs::path& bad : {dir / "missing", dir / "empty", dir / "broken"}) {
        const auto r = run_cli({"report", bad.string(), (dir / "x.html").string()});
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_NE(r.err.find(bad.filename().string()), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "x.html"));
    }
}

} // namespace
