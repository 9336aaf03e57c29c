// gatewright-cli scan --capture against gatewright-sim: the capture replayed by the simulator scans as
// the line did; meters sharing a number are reported side by side; decode reads a capture's files.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

#include "support/programs.hpp"
#include "support/sim_process.hpp"
#include "support/temp_dir.hpp"
#include "support/text_lines.hpp"

namespace gw {
namespace {

namespace fs = std::filesystem;
using test::SimProcess;

// The engine's clock 25 times faster, which the CLI allows only towards a loopback address.
const std::map<std::string, std::string> fast = {{"GATEWRIGHT_SIM_TIME_SCALE", "25"}};

// Every scan runs with the sped-up clock; the decode runs call `run_cli` directly without it.
test::ProcessResult run(const std::vector<std::string>& args) {
    test::ProcessOptions options;
    options.environment = fast;
    return test::run_cli(args, options);
}

TEST(CliCapture, ReplayOfTheCaptureScansAsTheLineDid) {
    test::TempDir dir;
    const fs::path capture = dir / "site";
    nlohmann::json original;
    {
        // The block ends the first simulator before the replay starts.
        SimProcess sim(GW_DEMO_LINE);
        const auto r =
            run({"scan", "--ip", sim.address(), "--secondary", "--json", "--capture", capture.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        original = nlohmann::json::parse(r.out);
    }
    // The demo line has six meters.
    ASSERT_EQ(original["slaves"].size(), 6u);
    EXPECT_NE(test::read_file(capture / "datagrams.log").find("\"Norvex_Enable_Analyzer_Mode\""),
              std::string::npos);

    // The replay simulator is given the line.json that the capture wrote.
    SimProcess replay(capture / "line.json");
    const auto r = run({"scan", "--ip", replay.address(), "--secondary", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The same meters with the same values; the datagrams that came late depend on the timing.
    const auto replayed = nlohmann::json::parse(r.out);
    EXPECT_EQ(replayed["slaves"], original["slaves"]);
    EXPECT_EQ(replayed["collisions"], original["collisions"]);

    // decode reads the capture's telegram files: the electricity meter's three telegrams.
    const auto d = test::run_cli({"decode", "--json", "--file", (capture / "meter_004.hex").string()});
    ASSERT_EQ(d.status, 0) << d.err;
    const auto decoded = nlohmann::json::parse(d.out);
    ASSERT_EQ(decoded["telegrams"].size(), 3u);
    // The key is spelled "Secondary_Addresss" as the decoder emits it.
    EXPECT_EQ(decoded["telegrams"][0]["slave"]["Secondary_Addresss"], "31000042");
}

TEST(CliCapture, DirectoryThatHoldsOtherFilesIsRefusedBeforeTheScan) {
    test::TempDir dir;
    test::write_file(dir / "notes.txt", "mine");
    // The refusal comes before any scan, so the address is never actually scanned.
    const auto r = run({"scan", "--ip", test::silent_loopback_address(), "--capture", dir.path().string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "error: \"" + dir.path().string() +
                  "\" holds \"notes.txt\", which is no file of a capture: give a new or empty directory, or "
                  "one that holds an earlier capture\n");
    // The refused directory's own file is left unchanged.
    EXPECT_EQ(test::read_file(dir / "notes.txt"), "mine");
}

TEST(CliCapture, MetersSharingANumberAreReportedSideBySide) {
    test::TempDir dir;
    fs::copy_file(fs::path(GW_DEMO_LINE).parent_path() / "water_meter.hex", dir / "water.hex");
    // Two meters with the same id and the same telegram file; only the second overrides the
    // manufacturer.
    test::write_file(dir / "line.json", R"({"slaves": [
        {"primary": 1, "id": "44556677", "telegrams": ["water.hex"]},
        {"primary": 2, "id": "44556677", "manufacturer": "ABC", "telegrams": ["water.hex"]}]})");
    SimProcess sim(dir / "line.json");
    const auto r = run({"scan", "--ip", sim.address(), "--secondary", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json["slaves"].size(), 2u);
    // The ABC meter is listed first, although it sits at primary 2.
    EXPECT_EQ(json["slaves"][0]["slave"]["descManufacture"], "ABC");
    EXPECT_EQ(json["slaves"][1]["slave"]["descManufacture"], "GWR");
    // Meters that share a number are not counted as collisions; they go to `shared_numbers`
    // instead.
    EXPECT_EQ(json["collisions"].size(), 0u);
    EXPECT_EQ(json["shared_numbers"],
              nlohmann::json::parse(
                  R"([{"id": "44556677", "meters": ["44556677 ABC 10 07", "44556677 GWR 10 07"]}])"));
    // Progress lines are written on standard error.
    const auto progress = test::lines_of(r.err);
    EXPECT_NE(
        std::find(
            progress.begin(), progress.end(),
            "ID = 44556677\t[SHARED NUMBER: 44556677 ABC 10 07, 44556677 GWR 10 07] The converter cannot "
            "tell these meters apart until one of them is given another identification number."),
        progress.end());
}

} // namespace
} // namespace gw
