// gatewright-cli scan over several baud rates, with an extra time-out, another pace and quiet, against
// gatewright-sim.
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

// Runs the CLI's scan against the simulator serving mixed-rates.json, which sits beside the demo
// line's file, and checks how results found at several baud rates are reported and saved. Each
// scan goes through run, which speeds the simulator's clock by 25. The first test scans every rate
// into JSON and saves to a copied sample site. It then prints the tree for two rates, and finally
// checks that a single rate gives the output without any rate fields. The second test feeds bad
// --baud, --extra-timeout and --pace values and expects usage errors.
const fs::path mixed_rates = fs::path(GW_DEMO_LINE).parent_path() / "mixed-rates.json";

// Starts the CLI with GATEWRIGHT_SIM_TIME_SCALE at 25, so the simulated converter's waits pass 25
// times faster. It returns the exit status and both output streams.
test::ProcessResult run(const std::vector<std::string>& args) {
    test::ProcessOptions options;
    options.environment = {{"GATEWRIGHT_SIM_TIME_SCALE", "25"}};
    return test::run_cli(args, options);
}

TEST(CliScanRates, AllFindsEachMeterOnceWithItsRateAndTheSaveNamesThoseTheLineCannotRead) {
    test::SimProcess sim(mixed_rates);
    test::TempDir dir;
    const fs::path site = dir / "Site";
    fs::copy(GW_SAMPLE_IP, site, fs::copy_options::recursive); // its line runs at 2400 baud

    // --baud all scans at every rate. --replace lets the save overwrite the sample site's existing
    // network.
    const auto r = run({"scan", "--ip", sim.address(), "--secondary", "--baud", "all", "--json", "--save",
                        site.string(), "--replace"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    // Keyed by secondary address; each entry pairs the reported rate ("baud") with the list of
    // rates the meter answered at ("bauds").
    std::map<std::string, std::pair<int, std::vector<int>>> rates;
    for (const auto& s : json["slaves"])
        rates[s["slave"]["Secondary_Addresss"]] = {s["baud"], s["bauds"]};
    // Each of the six meters appears exactly once, and each answered at one rate only. Two meters
    // sit at each of 300, 2400 and 9600.
    EXPECT_EQ(rates, (std::map<std::string, std::pair<int, std::vector<int>>>{
                         {"12345678", {300, {300}}},
                         {"50120007", {300, {300}}},
                         {"12349876", {2400, {2400}}},
                         {"71110245", {2400, {2400}}},
                         {"12349877", {9600, {9600}}},
                         {"31000042", {9600, {9600}}},
                     }));
    // In JSON mode the rate headings go to standard error, beside the progress.
    const auto err = test::lines_of(r.err);
    for (const char* heading : {"=== 300 baud ===", "=== 2400 baud ===", "=== 9600 baud ==="})
        EXPECT_NE(std::find(err.begin(), err.end(), heading), err.end()) << heading;
    // The warning is the last line of standard error. It names the four meters whose rate differs
    // from the site's 2400 baud, with the rate each answered at. The two meters at 2400 are left
    // out.
    EXPECT_EQ(err.back(),
              "warning: Some meters answered at another baud rate than the converter reads its line at (2400 "
              "baud): 12345678 at 300, 50120007 at 300, 12349877 at 9600, 31000042 at 9600. Re-set these "
              "meters, or the line's baud rate, before the converter can read them.");

    // The tree: under a heading per rate, each meter under the rate it answered at.
    const auto text = run({"scan", "--ip", sim.address(), "--secondary", "--baud", "9600,300", "--quiet"});
    // With --quiet and no --json, only the scan output reaches standard output. That is what the
    // filter below reads.
    ASSERT_EQ(text.status, 0) << text.err;
    std::vector<std::string> headings_and_meters;
    // Keeps headings, device-list IDs and tree meter lines. Cutting at " - Manufacturer" drops the
    // rest of each meter line, so the comparison covers addresses only.
    for (const auto& l : test::lines_of(text.out))
        if (l.starts_with("===") || l.starts_with("ID = ") || l.starts_with("Primary Address"))
            headings_and_meters.push_back(l.substr(0, l.find(" - Manufacturer")));
    // The rates come in the order given (9600 then 300), once for the device list and again for
    // the tree. Within a rate, the meters come in the order they were found.
    EXPECT_EQ(headings_and_meters,
              (std::vector<std::string>{
                  "=== 9600 baud ===", "ID = 12349877", "ID = 31000042", "=== 300 baud ===", "ID = 12345678",
                  "ID = 50120007", "=== 9600 baud ===", "Primary Address = 5 - Secondary Address = 12349877",
                  "Primary Address = 3 - Secondary Address = 31000042",
                  "=== 300 baud ===", "Primary Address = 1 - Secondary Address = 12345678",
                  "Primary Address = 4 - Secondary Address = 50120007"}));

    // One rate: the output as it always was, without rates.
    const auto single = run({"scan", "--ip", sim.address(), "--secondary", "--baud", "9600", "--json",
                             "--quiet", "--pace", "100", "--extra-timeout", "50"});
    // The in-range --pace 100 and --extra-timeout 50 are accepted and change nothing visible.
    ASSERT_EQ(single.status, 0) << single.err;
    const auto one = nlohmann::json::parse(single.out);
    ASSERT_EQ(one["slaves"].size(), 2u);
    // A single-rate scan leaves the "baud" key out of each slave.
    EXPECT_FALSE(one["slaves"][0].contains("baud"));
    EXPECT_EQ(test::lines_of(single.err),
              (std::vector<std::string>{"Start Scan By Secondary Address", "ID = 12349877", "ID = 31000042",
                                        "Finish Scan By Secondary Address"}));
}

TEST(CliScanRates, BadRatesTimeOutsAndPacesAreUsageErrors) {
    // No scan ever starts, because every case fails while its arguments are checked. A loopback
    // address that never answers is therefore enough.
    const std::string ip = test::silent_loopback_address();
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--baud", "300,1000"}, "--baud"},
        {{"--baud", "fast"}, "--baud"},
        {{"--extra-timeout", "60001"}, "error: --extra-timeout \"60001\" must be 0 to 60000 ms\n"},
        {{"--extra-timeout", "-5"}, "error: --extra-timeout \"-5\" must be 0 to 60000 ms\n"},
        {{"--pace", "slow"}, "error: --pace \"slow\" must be 0 to 10000 ms\n"},
    };
    // Each case appends its options after scan --ip, so only the option under test is wrong.
    for (const auto& c : cases) {
        std::vector<std::string> args{"scan", "--ip", ip};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = run(args);
        // Exit status 2 marks a usage error. c.args.back() names the failing value in the report.
        EXPECT_EQ(r.status, 2) << c.args.back() << "\n" << r.err;
        // The baud cases only check that the message mentions --baud. The others match the full
        // line.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace gw
