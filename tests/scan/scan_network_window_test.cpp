// What `gatewright-cli scan --save` writes opens in the M-Bus network window, into a new configuration
// (replacing) and into an existing one (appending).
#include <QTreeView>

#include <csignal>

#include "support/gui_fixture.hpp"
#include "support/programs.hpp"
#include "support/sim_process.hpp"
#include "ui/mbus/eng_unit_dialog.hpp"
#include "ui/mbus/network_tree_model.hpp"
#include "ui/mbus/network_window.hpp"
#include "ui/mbus/new_node_id_dialog.hpp"

namespace gw {
namespace {

namespace fs = std::filesystem;

// The simulator is a member, so it lives as long as the fixture, and each test scans the same
// running demo line at sim.address(). The window gets both dialogs in the constructor, before any
// test calls on_show.
struct ScanIntoNetwork : test::GuiFixture {
    MBusNetworkWindow w{ctx};
    NewNodeIdDialog new_id{ctx};
    EngUnitDialog eng_unit{ctx};
    test::SimProcess sim{GW_DEMO_LINE};

    ScanIntoNetwork() { w.set_dialogs(&new_id, &eng_unit); }

    // Runs the CLI as its own process: a secondary scan with remote on, saved into the open
    // project's directory. With append the found meters are added to the configuration already
    // there; without it they replace it. The environment asks for time 25 times faster, which
    // sim_time_scale grants only towards a loopback address. A non-zero exit fails the test and
    // prints the CLI's error output.
    void scan_and_save(bool append) {
        std::vector<std::string> args = {
            "scan", "--ip", sim.address(), "--secondary", "--remote", "--save", state.ProjectDir.string()};
        if (append) args.push_back("--append");
        test::ProcessOptions fast;
        fast.environment = {{"GATEWRIGHT_SIM_TIME_SCALE", "25"}};
        const auto r = test::run_cli(args, fast);
        ASSERT_EQ(r.status, 0) << r.err;
    }

    // Labels of the rows under the model's first root row, in row order, so the tests can compare
    // node order as well as content.
    std::vector<std::string> node_labels() {
        std::vector<std::string> out;
        const QAbstractItemModel& m = w.model();
        const QModelIndex root = m.index(0, 0);
        for (int n = 0; n < m.rowCount(root); ++n)
            out.push_back(m.data(m.index(n, 0, root)).toString().toStdString());
        return out;
    }
};

TEST_F(ScanIntoNetwork, NewConfiguration) {
    open_new_project("Site");
    scan_and_save(false);
    // on_show reads the configuration again, so it has to come after the CLI has written it.
    w.on_show();
    ASSERT_TRUE(w.document_loaded()) << testing::PrintToString(prompts.errors());
    EXPECT_EQ(node_labels(),
              (std::vector<std::string>{"ID 12345678 - GWR", "ID 12349876 - GWR", "ID 12349877 - GWR",
                                        "ID 31000042 - GWR", "ID 50120007 - GWR", "ID 71110245 - GWR"}));
    EXPECT_EQ(w.model().nodes()[3].values.size(), 13u);
    EXPECT_TRUE(prompts.errors().empty());
}

TEST_F(ScanIntoNetwork, ExistingConfiguration) {
    fs::create_directories(state.ProjectsDir);
    // The sample is copied so the append writes into the copy and GW_SAMPLE_IP stays as it was.
    fs::copy(GW_SAMPLE_IP, state.ProjectsDir / "Sample", fs::copy_options::recursive);
    state.open_project("Sample");
    w.on_show();
    ASSERT_TRUE(w.document_loaded());
    const auto before = node_labels();

    scan_and_save(true);
    w.on_show();
    ASSERT_TRUE(w.document_loaded()) << testing::PrintToString(prompts.errors());
    const auto after = node_labels();
    // Six more nodes, one for each meter of the demo line. The existing nodes keep their order at
    // the front, and the new ones end with the same last ID as in NewConfiguration.
    ASSERT_EQ(after.size(), before.size() + 6);
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + static_cast<long>(before.size())),
              before);
    EXPECT_EQ(after.back(), "ID 71110245 - GWR");
}

} // namespace
} // namespace gw
