// gatewright-cli scan against gatewright-sim: the device-list lines, the tree and JSON, saving into a
// configuration, the errors found before scanning, and Ctrl-C.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <map>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "core/mbus/network_document.hpp"
#include "demo_line.hpp"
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

// Drives the CLI's scan command end to end against the simulator, covering the device list, the
// tree, JSON and saving. It also covers the errors raised before any scan and the stops caused by
// signals. run, the helper below, speeds up the simulator and captures the exit status and both
// streams. tree_lines rebuilds the expected tree with the decoder's own line formatters.
// InterruptedScan starts a scan and blocks until address 2 has been reported; the three signal
// tests then stop it mid-scan. These tests check the exit status, standard error, the simulator's
// log and whether M_Bus.xml was written.
test::ProcessResult run(const std::vector<std::string>& args) {
    test::ProcessOptions options;
    options.environment = fast;
    return test::run_cli(args, options);
}

// Splits captured output into lines for comparison.
std::vector<std::string> lines(const std::string& text) {
    return test::lines_of(text);
}

// The tree as decode prints it, for the demo line's meters in this order.
std::vector<std::string> tree_lines(const std::vector<std::string>& ids) {
    // The meters and values the demo line serves, keyed by ID. at throws if an ID is not on the
    // line.
    const auto expected = test::expected_slaves(test::demo_line());
    std::vector<std::string> out;
    for (const auto& id : ids) {
        const auto& s = expected.at(id);
        // One meter line, then each variable indented by two spaces, then that variable's detail
        // lines indented by four.
        out.push_back(scan::meter_line(s));
        for (const auto& v : s.values) {
            out.push_back("  " + scan::variable_line(v));
            for (const auto& d : scan::variable_details(v))
                out.push_back("    " + d);
        }
    }
    return out;
}

// The demo line's six IDs in ascending order. The secondary scan is expected to report and print
// them in this order.
const std::vector<std::string> demo_ids = {"12345678", "12349876", "12349877",
                                           "31000042", "50120007", "71110245"};

TEST(CliScan, SecondaryScanPrintsTheDeviceListThenTheTreeAndSaves) {
    SimProcess sim(GW_DEMO_LINE);
    test::TempDir dir;
    fs::create_directories(dir / "Site" / "bin");
    // The network there is replaced, as asked.
    test::write_file(dir / "Site" / "M_Bus.xml",
                     "<M-Bus_Network><Nodo Descrizione=\"old\"/></M-Bus_Network><!--SW_VERSION = 1.612-->");
    // --remote and --secondary with --replace. The old one-node network written above must give
    // way to the six meters found.
    const auto r = run({"scan", "--ip", sim.address(), "--secondary", "--remote", "--save",
                        (dir / "Site").string(), "--replace"});
    ASSERT_EQ(r.status, 0) << r.err;

    // Without --json, the device list ("Start…", one ID line per meter, "Finish…") and then the
    // tree all go to standard output, in that order.
    std::vector<std::string> expected = {"Start Scan By Secondary Address"};
    for (const auto& id : demo_ids)
        expected.push_back("ID = " + id);
    expected.push_back("Finish Scan By Secondary Address");
    const auto tree = tree_lines(demo_ids);
    expected.insert(expected.end(), tree.begin(), tree.end());
    EXPECT_EQ(lines(r.out), expected);
    // Standard error holds nothing but the save confirmation.
    EXPECT_EQ(r.err, "saved 6 slave(s) to \"" + (dir / "Site" / "M_Bus.xml").string() + "\"\n");

    const Loaded<NetworkDocument> network = read_network_document(dir / "Site" / "M_Bus.xml");
    ASSERT_TRUE(gw::test::succeeded(network));
    ASSERT_EQ(network->nodes.size(), 6u);
    // Node 3 is the fourth demo ID. A node saved from the secondary scan carries Node_ID_Type 1,
    // while the primary scan below saves 0.
    EXPECT_EQ(network->nodes[3].Node_ID_Secondary, 31000042);
    EXPECT_EQ(network->nodes[3].Node_ID_Type, 1);
    EXPECT_EQ(network->nodes[3].values.size(), 13u); // three telegrams
}

TEST(CliScan, PrimaryScanTakesTheAddressFromTheConfigurationAndAppendsAsJson) {
    SimProcess sim(GW_DEMO_LINE);
    test::TempDir dir;
    const fs::path site = dir / "Site";
    // A copy of the sample site, so the test can edit its ParGen.xml and M_Bus.xml freely.
    fs::copy(GW_SAMPLE_IP, site, fs::copy_options::recursive);
    // The converter's address in ParGen.xml becomes the simulator's.
    std::string pargen = test::read_file(site / "ParGen.xml");
    const std::string old_ip =
        "<BACnet_IP1>10</BACnet_IP1><BACnet_IP2>1</BACnet_IP2><BACnet_IP3>2</BACnet_IP3>"
        "<BACnet_IP4>30</BACnet_IP4>";
    // Guards the replace below, which would misbehave on npos if the sample no longer held this
    // address.
    ASSERT_NE(pargen.find(old_ip), std::string::npos);
    const std::string last = sim.address().substr(sim.address().rfind('.') + 1);
    pargen.replace(
        pargen.find(old_ip), old_ip.size(),
        "<BACnet_IP1>127</BACnet_IP1><BACnet_IP2>0</BACnet_IP2><BACnet_IP3>0</BACnet_IP3><BACnet_IP4>" +
            last + "</BACnet_IP4>");
    test::write_file(site / "ParGen.xml", pargen);
    const std::string before = test::read_file(site / "M_Bus.xml");

    // No --ip is given, so the CLI must take the converter's address from the edited ParGen.xml.
    // --append keeps the existing nodes.
    const auto r = run({"scan", "--remote", "--json", "--save", site.string(), "--append"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["scan"], "primary");
    EXPECT_EQ(json["interrupted"], false);
    ASSERT_EQ(json["slaves"].size(), 6u);
    // Slaves are listed in the order the primary scan found them; the third is 31000042.
    EXPECT_EQ(json["slaves"][2]["slave"]["Secondary_Addresss"], "31000042");
    EXPECT_EQ(json["slaves"][2]["variables"].size(), 13u);
    EXPECT_EQ(json["slaves"][2]["variables"][0]["value"], 12345600.0);
    EXPECT_EQ(json["collisions"].size(), 0u);
    // The progress went to standard error: every address, the found ones without "[NOT FOUND]", among
    // the lines that tell every few seconds where the scan stands.
    auto progress = lines(r.err);
    // The periodic progress lines depend on timing, so they are removed before the address lines
    // are counted.
    std::erase_if(progress, [](const std::string& l) { return l.starts_with("progress: "); });
    // 251 lines, one for each address from 0 to 250.
    ASSERT_GE(progress.size(), 251u);
    // An address that does not answer ends with "\t[NOT FOUND]". One that answers, like 1 here,
    // ends with the tab alone.
    EXPECT_EQ(progress[0], "ID = 0\t[NOT FOUND]");
    EXPECT_EQ(progress[1], "ID = 1\t");
    EXPECT_EQ(progress[250], "ID = 250\t[NOT FOUND]");

    // The nodes were added at the end of the root; everything else is as it was.
    const std::string after = test::read_file(site / "M_Bus.xml");
    // The text before the original closing root tag must be unchanged, and the file must still end
    // with that tag and what follows it. So the new nodes can only have been inserted just before
    // </M-Bus_Network>.
    const std::size_t end = before.find("</M-Bus_Network>");
    EXPECT_EQ(after.substr(0, end), before.substr(0, end));
    EXPECT_TRUE(after.ends_with(before.substr(end)));
    const Loaded<NetworkDocument> network = read_network_document(site / "M_Bus.xml");
    ASSERT_TRUE(gw::test::succeeded(network));
    // The sample's five nodes, followed by the six found. nodes[5] is the first appended: primary
    // address 1, Node_ID_Type 0.
    EXPECT_EQ(network->nodes.size(), 5u + 6);
    EXPECT_EQ(network->nodes[5].Node_ID_Primary, 1);
    EXPECT_EQ(network->nodes[5].Node_ID_Type, 0);
}

TEST(CliScan, ErrorsFoundBeforeScanningWriteNothing) {
    test::TempDir dir;
    fs::create_directories(dir / "Empty");
    const std::string network =
        "<M-Bus_Network><Nodo Descrizione=\"a\"/><Nodo Descrizione=\"b\"/></M-Bus_Network>";
    // Each site's M_Bus.xml: Broken is not well-formed, Meters holds two nodes, NoNetwork has
    // another root, and ReadOnly is made read-only below.
    const std::map<std::string, std::string> sites = {
        {"Broken", "<M-Bus_Network><Nodo>"},
        {"Meters", network},
        {"NoNetwork", "<Par_Gen/>"},
        {"ReadOnly", network},
    };
    for (const auto& [site, content] : sites)
        test::write_file(dir / site / "M_Bus.xml", content);
    fs::permissions(dir / "ReadOnly" / "M_Bus.xml",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Here M_Bus.xml is itself a directory.
    fs::create_directories(dir / "Folder" / "M_Bus.xml");
    fs::create_directories(dir / "Fifo");
    // A named pipe in place of M_Bus.xml, for the non-regular-file check.
    ASSERT_EQ(::mkfifo((dir / "Fifo" / "M_Bus.xml").c_str(), 0644), 0);
    fs::create_directories(dir / "Loop");
    // A link named M_Bus.xml that points to itself, so resolving it fails with too many levels of
    // symbolic links.
    fs::create_symlink("M_Bus.xml", dir / "Loop" / "M_Bus.xml");
    const auto site = [&](const char* name) { return (dir / name).string(); };
    // Nothing is contacted, because every case below fails before the scan.
    const std::string ip = "127.0.0.1";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"scan"}, 2, "error: give the converter's address with --ip (or --save a configuration)\n"},
        {{"scan", "--ip", "10.0.0"}, 2, "error: --ip \"10.0.0\" is not an IPv4 address\n"},
        {{"scan", "--ip", ip, "--app-reset", "256"},
         2,
         "error: --app-reset \"256\" must be a byte from 0 to 255\n"},
        {{"scan", "--ip", ip, "--save", site("Missing")}, 1, "is not a configuration directory"},
        {{"scan", "--save", site("Empty")}, 1, "ParGen.xml\" does not exist: give the converter's address"},
        {{"scan", "--ip", ip, "--save", site("Broken"), "--append"},
         1,
         "M_Bus.xml\" is not well-formed: Start-end tags mismatch (line 1)"},
        {{"scan", "--ip", ip, "--append"}, 2, "--append requires --save"},
        {{"scan", "--ip", ip, "--replace"}, 2, "--replace requires --save"},
        {{"scan", "--ip", ip, "--save", site("Meters"), "--append", "--replace"}, 2, "excludes"},
        {{"scan", "--ip", ip, "--baud", "1234"}, 2, "--baud"},
        {{"scan", "--ip", ip, "--parity", "mark"}, 2, "--parity"},
        // Replacing meters, or what is no network, takes --replace.
        {{"scan", "--ip", ip, "--save", site("Meters")},
         1,
         "M_Bus.xml\" already holds 2 meter(s): give --append to add the meters found, or --replace to "
         "replace it\n"},
        {{"scan", "--ip", ip, "--save", site("NoNetwork")}, 1, "exists and is not an M-Bus network"},
        {{"scan", "--ip", ip, "--save", site("Broken")}, 1, "exists and is not an M-Bus network"},
        // What no save can write, in either mode.
        {{"scan", "--ip", ip, "--save", site("ReadOnly"), "--append"},
         1,
         "M_Bus.xml\": the file is read-only"},
        {{"scan", "--ip", ip, "--save", site("ReadOnly"), "--replace"},
         1,
         "M_Bus.xml\": the file is read-only"},
        {{"scan", "--ip", ip, "--save", site("Folder"), "--replace"}, 1, "M_Bus.xml\": it is a directory"},
        {{"scan", "--ip", ip, "--save", site("Fifo"), "--append"},
         1,
         "M_Bus.xml\": it is not a regular file"},
        {{"scan", "--ip", ip, "--save", site("Loop")}, 1, "M_Bus.xml\": too many levels of symbolic links"},
    };
    // Every case must also leave standard output empty.
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // After all cases, each prepared file still holds exactly what was written, so no failed run
    // wrote anything.
    for (const auto& [name, content] : sites)
        EXPECT_EQ(test::read_file(dir / name / "M_Bus.xml"), content) << name;
    EXPECT_FALSE(fs::exists(dir / "Empty" / "M_Bus.xml"));
    // The pipe is still a pipe, not replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(dir / "Fifo" / "M_Bus.xml"));

    // A directory that cannot be written stops an ordinary user (not root, whom it does not stop).
    if (::geteuid() != 0) {
        fs::create_directories(dir / "Locked");
        // Read and search only, with no write permission on the directory.
        fs::permissions(dir / "Locked", fs::perms::owner_read | fs::perms::owner_exec);
        const auto r = run({"scan", "--ip", ip, "--save", site("Locked")});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
        // Restores write permission so the temporary directory can be removed.
        fs::permissions(dir / "Locked", fs::perms::owner_all);
    }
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

// Starts a scan of the demo line and waits until it has read the first meters.
struct InterruptedScan {
    test::TempDir dir;
    // Declared after dir, so dir already exists when the simulator's verbose log path inside it is
    // built.
    SimProcess sim{GW_DEMO_LINE, {"-v"}, dir / "sim.log"};
    // Optional so the CLI can be started in the constructor body, after Site has been created.
    std::optional<test::Process> cli;

    InterruptedScan() {
        fs::create_directories(dir / "Site");
        test::Process::Options options;
        options.environment = fast;
        // Standard error goes to a file, read later by err(). Standard output stays a pipe so it
        // can be read line by line.
        options.error_file = dir / "err.txt";
        // A primary scan that saves without --append or --replace into an empty Site, so a
        // completed save would create M_Bus.xml.
        cli.emplace(test::cli_program(),
                    std::vector<std::string>{"scan", "--ip", sim.address(), "--remote", "--save",
                                             (dir / "Site").string()},
                    options);
        std::string last;
        // Reads standard output with a two-minute limit per line. The loop also ends when
        // read_line returns nothing.
        while (auto line = cli->read_line(std::chrono::minutes(2))) {
            last = *line;
            // "ID = 2\t" without "[NOT FOUND]" means address 2 answered, after address 1 had
            // already been read.
            if (last == "ID = 2\t") break;
        }
        // Records a failure if the scan ended or stalled before reaching address 2.
        EXPECT_EQ(last, "ID = 2\t");
    }
    std::string err() { return test::read_file(dir / "err.txt"); }
    std::string log() { return test::read_file(dir / "sim.log"); }
};

TEST(CliScan, CtrlCLeavesAnalyzerModeAndPrintsWhatWasRead) {
    InterruptedScan scan;
    scan.cli->signal(SIGINT);
    // Once interrupted, the CLI still prints the tree of what it had read, then exits with status
    // 1.
    const auto rest = lines(scan.cli->read_rest());
    EXPECT_EQ(scan.cli->wait(), 1);

    // The slaves read up to the interruption, and no more than the line holds.
    std::vector<std::string> ids;
    for (const auto& line : rest)
        if (line.starts_with("Primary Address = "))
            ids.push_back(line.substr(line.find("Secondary Address = ") + 20, 8));
    ASSERT_GE(ids.size(), 2u);
    // The meters at addresses 1 and 2 were read before the signal, so they always come first.
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 2),
              (std::vector<std::string>{"12345678", "12349876"}));
    // Fewer than the line's six, so the scan really stopped early.
    EXPECT_LT(ids.size(), 6u);
    const std::string err = scan.err();
    EXPECT_NE(err.find("interrupted: leaving analyzer mode"), std::string::npos) << err;
    // The count in the message must match the number of meters printed.
    EXPECT_NE(
        err.find("error: scan interrupted after " + std::to_string(ids.size()) + " slave(s); nothing saved"),
        std::string::npos)
        << err;
    // The converter confirmed leaving analyzer mode, so that error is absent.
    EXPECT_EQ(err.find("did not confirm leaving analyzer mode"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(scan.dir / "Site" / "M_Bus.xml"));
    // The simulator's log shows it received the command that leaves analyzer mode.
    EXPECT_NE(scan.log().find("(Norvex_Disable_Analyzer_Mode, from"), std::string::npos);
}

TEST(CliScan, TerminateAndHangUpStopTheScanAsCtrlCDoes) {
    // A fresh scan for each signal, since every one ends its process.
    for (const auto& [sig, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
        InterruptedScan scan;
        scan.cli->signal(sig);
        const std::string out = scan.cli->read_rest();
        EXPECT_EQ(scan.cli->wait(), 1) << name;
        EXPECT_NE(out.find("Primary Address = "), std::string::npos) << name; // what was read is printed
        const std::string err = scan.err();
        EXPECT_NE(err.find(std::string("interrupted by ") + name + ": leaving analyzer mode"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("; nothing saved"), std::string::npos) << err;
        EXPECT_NE(scan.log().find("(Norvex_Disable_Analyzer_Mode, from"), std::string::npos) << name;
        EXPECT_FALSE(fs::exists(scan.dir / "Site" / "M_Bus.xml"));
    }
}

TEST(CliScan, AConverterThatNeverConfirmsLeavingAnalyzerModeIsReported) {
    InterruptedScan scan;
    // The stopped simulator cannot answer, so the CLI's request to leave analyzer mode goes
    // unconfirmed.
    scan.sim.signal(SIGSTOP); // the converter goes silent
    scan.cli->signal(SIGTERM);
    scan.cli->read_rest();
    EXPECT_EQ(scan.cli->wait(), 1);
    // Resumes the simulator so it can be shut down when scan goes out of scope.
    scan.sim.signal(SIGCONT);
    const std::string err = scan.err();
    EXPECT_NE(
        err.find("error: the converter at " + scan.sim.address() + " did not confirm leaving analyzer mode"),
        std::string::npos)
        << err;
}

} // namespace
} // namespace gw
