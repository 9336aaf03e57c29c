// gatewright-cli diff: exit status 0 when equal, 1 when different or on an error, 2 on bad usage; a bank
// file on either side.
#include <gtest/gtest.h>

#include "support/programs.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::run_cli;

// The shipped BACnet/IP example. The tests only read it, and any edit is made on a copy in a
// temporary directory.
const fs::path sample = fs::path(GW_EXAMPLES_DIR) / "sample-ip";

TEST(CliDiff, ExitStatusSaysWhetherTheConfigurationsDiffer) {
    auto same = run_cli({"diff", sample.string(), sample.string()});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "no differences\n");
    // A bank3.bin on one side and the directory it came from on the other also give status 0. A
    // bank file and its source configuration therefore count as the same configuration.
    same = run_cli({"diff", (sample / "bin" / "bank3.bin").string(), sample.string()});
    EXPECT_EQ(same.status, 0) << same.err << same.out;

    gw::test::TempDir site;
    fs::copy(sample, site / "b", fs::copy_options::recursive);
    std::string pargen = gw::test::read_file(site / "b" / "ParGen.xml");
    // Changes the first 47809 in the copy's ParGen.xml to 47810. The --json output must then name
    // BACnet_PORT as the field and say the two sides were compared as documents.
    pargen.replace(pargen.find("47809"), 5, "47810");
    gw::test::write_file(site / "b" / "ParGen.xml", pargen);
    const auto different = run_cli({"diff", "--json", sample.string(), (site / "b").string()});
    EXPECT_EQ(different.status, 1) << different.err;
    EXPECT_NE(different.out.find("\"field\": \"BACnet_PORT\""), std::string::npos) << different.out;
    EXPECT_NE(different.out.find("\"compared_as\": \"documents\""), std::string::npos) << different.out;

    // A side that does not exist gives status 1 with nothing on standard output, and the missing
    // path is named on standard error.
    const auto missing = run_cli({"diff", sample.string(), (site / "none").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("none"), std::string::npos) << missing.err;
    // A single operand is bad usage and gives status 2, not 1.
    EXPECT_EQ(run_cli({"diff", sample.string()}).status, 2);

    // A network that cannot be read is no empty network.
    gw::test::write_file(site / "b" / "M_Bus.xml", "<M-Bus_Network><Nodo");
    // The cut-off M_Bus.xml makes the diff fail with status 1 and name the file. The copy is not
    // compared as if it had no meters.
    const auto unreadable = run_cli({"diff", sample.string(), (site / "b").string()});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(unreadable.out, "");
    EXPECT_NE(unreadable.err.find("M_Bus.xml"), std::string::npos) << unreadable.err;
}

} // namespace
