// gatewright-cli scan against gatewright-sim: the device-list lines, the tree and JSON, saving into a
// configuration, the errors found before scanning, and Ctrl-C.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>

#include "demo_line.hpp"
#include "mbus/network_document.hpp"
#include "support/programs.hpp"
#include "support/result_checks.hpp"
#include "support/sim_process.hpp"
#include "support/temp_dir.hpp"
#include "support/text_lines.hpp"

namespace gw {
namespace {

namespace fs = std::filesystem;
using test::SimProcess;

// The engine's clock 25 times faster, which the CLI allows only towards a loopback address.
const std::map<std::string, std::string> fast = {{"GATEWRIGHT_SIM_TIME_SCALE", "25"}};

test::ProcessResult run(const std::vector<std::string>& args) {
    test::ProcessOptions options;
    options.environment = fast;
    return test::run_cli(args, options);
}

std::vector<std::string> lines(const std::string& text) {
    return test::lines_of(text);
}

// The tree as decode prints it, for the demo line's meters in this order.
std::vector<std::string> tree_lines(const std::vector<std::string>& ids) {
    const auto expected = test::expected_slaves(test::demo_line());
    std::vector<std::string> out;
    for (const auto& id : ids) {
        const auto& s = expected.at(id);
        out.push_back(scan::slave_line(s));
        for (const auto& v : s.List_Var) {
            out.push_back("  " + scan::variable_line(v));
            for (const auto& d : scan::variable_details(v))
                out.push_back("    " + d);
        }
    }
    return out;
}

const std::vector<std::string> demo_ids = {"12345678", "12349876", "12349877",
                                           "31000042", "50120007", "71110245"};

TEST(CliScan, SecondaryScanPrintsTheDeviceListThenTheTreeAndSaves) {
    SimProcess sim(GW_DEMO_LINE);
    test::TempDir dir;
    fs::create_directories(dir / "Site" / "bin");
    const auto r =
        run({"scan", "--ip", sim.address(), "--secondary", "--remote", "--save", (dir / "Site").string()});
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<std::string> expected = {"Start Scan By Secondary Address"};
    for (const auto& id : demo_ids)
        expected.push_back("ID = " + id);
    expected.push_back("Finish Scan By Secondary Address");
    const auto tree = tree_lines(demo_ids);
    expected.insert(expected.end(), tree.begin(), tree.end());
    EXPECT_EQ(lines(r.out), expected);
    EXPECT_EQ(r.err, "saved 6 slave(s) to \"" + (dir / "Site" / "M_Bus.xml").string() + "\"\n");

    const Loaded<NetworkDocument> network = read_network(dir / "Site" / "M_Bus.xml");
    ASSERT_TRUE(gw::test::succeeded(network));
    ASSERT_EQ(network->nodes.size(), 6u);
    EXPECT_EQ(network->nodes[3].Node_ID_Secondary, 31000042);
    EXPECT_EQ(network->nodes[3].Node_ID_Type, 1);
    EXPECT_EQ(network->nodes[3].Var_List.size(), 13u); // three telegrams
}

TEST(CliScan, PrimaryScanTakesTheAddressFromTheConfigurationAndAppendsAsJson) {
    SimProcess sim(GW_DEMO_LINE);
    test::TempDir dir;
    const fs::path site = dir / "Site";
    fs::copy(GW_SAMPLE_IP, site, fs::copy_options::recursive);
    // The converter's address in ParGen.xml becomes the simulator's.
    std::string pargen = test::read_file(site / "ParGen.xml");
    const std::string old_ip =
        "<BACnet_IP1>10</BACnet_IP1><BACnet_IP2>1</BACnet_IP2><BACnet_IP3>2</BACnet_IP3>"
        "<BACnet_IP4>30</BACnet_IP4>";
    ASSERT_NE(pargen.find(old_ip), std::string::npos);
    const std::string last = sim.address().substr(sim.address().rfind('.') + 1);
    pargen.replace(
        pargen.find(old_ip), old_ip.size(),
        "<BACnet_IP1>127</BACnet_IP1><BACnet_IP2>0</BACnet_IP2><BACnet_IP3>0</BACnet_IP3><BACnet_IP4>" +
            last + "</BACnet_IP4>");
    test::write_file(site / "ParGen.xml", pargen);
    const std::string before = test::read_file(site / "M_Bus.xml");

    const auto r = run({"scan", "--remote", "--json", "--save", site.string(), "--append"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["scan"], "primary");
    EXPECT_EQ(json["interrupted"], false);
    ASSERT_EQ(json["slaves"].size(), 6u);
    EXPECT_EQ(json["slaves"][2]["slave"]["Secondary_Addresss"], "31000042");
    EXPECT_EQ(json["slaves"][2]["variables"].size(), 13u);
    EXPECT_EQ(json["slaves"][2]["variables"][0]["value"], 12345600.0);
    EXPECT_EQ(json["collisions"].size(), 0u);
    // The progress went to standard error: every address, the found ones without "[NOT FOUND]".
    const auto progress = lines(r.err);
    ASSERT_GE(progress.size(), 251u);
    EXPECT_EQ(progress[0], "ID = 0\t[NOT FOUND]");
    EXPECT_EQ(progress[1], "ID = 1\t");
    EXPECT_EQ(progress[250], "ID = 250\t[NOT FOUND]");

    // The nodes were added at the end of the root; everything else is as it was.
    const std::string after = test::read_file(site / "M_Bus.xml");
    const std::size_t end = before.find("</M-Bus_Network>");
    EXPECT_EQ(after.substr(0, end), before.substr(0, end));
    EXPECT_TRUE(after.ends_with(before.substr(end)));
    const Loaded<NetworkDocument> network = read_network(site / "M_Bus.xml");
    ASSERT_TRUE(gw::test::succeeded(network));
    EXPECT_EQ(network->nodes.size(), 5u + 6);
    EXPECT_EQ(network->nodes[5].Node_ID_Primary, 1);
    EXPECT_EQ(network->nodes[5].Node_ID_Type, 0);
}

TEST(CliScan, ErrorsFoundBeforeScanningWriteNothing) {
    test::TempDir dir;
    fs::create_directories(dir / "Empty");
    fs::create_directories(dir / "Broken");
    test::write_file(dir / "Broken" / "M_Bus.xml", "<M-Bus_Network><Nodo>");
    const std::string broken = (dir / "Broken").string();
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"scan"}, 2, "error: give the converter's address with --ip (or --save a configuration)\n"},
        {{"scan", "--ip", "10.0.0"}, 2, "error: --ip \"10.0.0\" is not an IPv4 address\n"},
        {{"scan", "--ip", "127.0.0.1", "--app-reset", "256"},
         2,
         "error: --app-reset \"256\" must be a byte from 0 to 255\n"},
        {{"scan", "--ip", "127.0.0.1", "--save", (dir / "Missing").string()},
         1,
         "is not a configuration directory"},
        {{"scan", "--save", (dir / "Empty").string()},
         1,
         "ParGen.xml\" does not exist: give the converter's address"},
        {{"scan", "--ip", "127.0.0.1", "--save", broken, "--append"}, 1, "M_Bus.xml\" is not well-formed: "},
        {{"scan", "--ip", "127.0.0.1", "--append"}, 2, "--append requires --save"},
        {{"scan", "--ip", "127.0.0.1", "--baud", "1234"}, 2, "--baud"},
        {{"scan", "--ip", "127.0.0.1", "--parity", "mark"}, 2, "--parity"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(test::read_file(dir / "Broken" / "M_Bus.xml"), "<M-Bus_Network><Nodo>");
    EXPECT_FALSE(fs::exists(dir / "Empty" / "M_Bus.xml"));
}

TEST(CliScan, SilentConverterIsAnError) {
    // Nothing listens there: the converter's commands time out.
    const auto r = run({"scan", "--ip", "127.3.2.1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "error: the converter at 127.3.2.1 did not confirm analyzer mode or the serial parameters "
              "(Error! Device Analyzer not found)\n");
    EXPECT_EQ(r.out, "");
}

TEST(CliScan, CtrlCLeavesAnalyzerModeAndPrintsWhatWasRead) {
    test::TempDir dir;
    SimProcess sim(GW_DEMO_LINE, {"-v"}, dir / "sim.log");
    fs::create_directories(dir / "Site");
    test::Process::Options options;
    options.environment = fast;
    options.error_file = dir / "err.txt";
    test::Process cli(test::cli_program(),
                      {"scan", "--ip", sim.address(), "--remote", "--save", (dir / "Site").string()},
                      options);
    std::vector<std::string> out;
    while (auto line = cli.read_line(std::chrono::minutes(2))) {
        out.push_back(*line);
        if (*line == "ID = 2\t") break;
    }
    ASSERT_EQ(out.back(), "ID = 2\t");
    cli.signal(SIGINT);
    const auto rest = lines(cli.read_rest());
    EXPECT_EQ(cli.wait(), 1);

    // The slaves read up to the interruption, and no more than the line holds.
    std::vector<std::string> ids;
    for (const auto& line : rest)
        if (line.starts_with("Primary Address = "))
            ids.push_back(line.substr(line.find("Secondary Address = ") + 20, 8));
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 2),
              (std::vector<std::string>{"12345678", "12349876"}));
    EXPECT_LT(ids.size(), 6u);
    const std::string err = test::read_file(dir / "err.txt");
    EXPECT_NE(err.find("interrupted: leaving analyzer mode"), std::string::npos) << err;
    EXPECT_NE(
        err.find("error: scan interrupted after " + std::to_string(ids.size()) + " slave(s); nothing saved"),
        std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(dir / "Site" / "M_Bus.xml"));
    const std::string log = test::read_file(dir / "sim.log");
    EXPECT_NE(log.find("(Norvex_Disable_Analyzer_Mode, from"), std::string::npos);
}

} // namespace
} // namespace gw
