// Update Device on the main window: the bank files are built and written before an update window opens.
#include <filesystem>

#include <QPushButton>
#include <QTimer>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "main_window_with_fake_updates.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "update_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace gw::test;

// Combines the GUI fixture with a main window whose update windows are fakes, counted through
// tcp->shown and serial->shown.
struct UpdateDeviceTest : GuiFixture, MainWindowWithFakeUpdates {

    // The documents are written after the new project exists but before the window is created and
    // the project opened, so the window loads them. An empty text keeps the new project's own
    // file.
    void start(const std::string& pargen_xml, const std::string& mbus_xml) {
        open_new_project("Plant");
        if (!pargen_xml.empty()) write_file(state.ParGenFile, pargen_xml);
        if (!mbus_xml.empty()) write_file(state.MBusFile, mbus_xml);
        create(ctx, home.path());
        state.open_project("Plant");
    }
    fs::path bin() const { return state.ProjectDir / "bin"; }
    // Presses Update Device, the button named Btn_CreateBin.
    void update_device() const { control<QPushButton>(w.get(), "Btn_CreateBin")->click(); }
};

TEST_F(UpdateDeviceTest, WritesTheBankFilesThenOpensTheUpdateWindowOfTheType) {
    start(pargen({{"BACnet_Type", "0"}}), "");
    update_device();
    EXPECT_TRUE(prompts.shown.empty());
    // BACnet_Type 0 opens the TCP update window and no other.
    EXPECT_EQ(tcp->shown, 1);
    EXPECT_EQ(serial->shown, 0);
    for (const char* f : {"bank1.bin", "bank2.bin", "bank3.bin", "bank1_ESP32.bin", "bank2_ESP32.bin"})
        EXPECT_TRUE(fs::exists(bin() / f)) << f;

    // Type 1 builds the MS/TP set and opens the serial window.
    write_file(state.ParGenFile, pargen({{"BACnet_Type", "1"}}));
    update_device();
    EXPECT_EQ(serial->shown, 1);
    EXPECT_EQ(read_file(bin() / "bank1.bin").substr(0, 4), std::string("\x0C\0\0\0", 4)); // the MS/TP image
    // The bank2.bin of the BACnet/IP build is not part of this set: it went with the new files.
    EXPECT_FALSE(fs::exists(bin() / "bank2.bin"));
    // The manifest lists only the files of the current set.
    EXPECT_EQ(read_file(bin() / "banks.sha256").find("bank2.bin"), std::string::npos);
}

TEST_F(UpdateDeviceTest, TheSampleGivesItsGoldenBankFiles) {
    // The sample project and its golden bin files.
    const fs::path sample = fs::path(GW_EXAMPLES_DIR) / "sample-ip";
    start(read_file(sample / "ParGen.xml"), read_file(sample / "M_Bus.xml"));
    write_file(state.BdtFile, read_file(sample / "BACnet_BDT.xml"));
    update_device();
    // The sample's two deliberate faults and two warnings are told first, in one box; the build goes on.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, ScriptedPrompts::Kind::Information);
    EXPECT_EQ(prompts.shown[0].text,
              "The check of the configuration found:\n"
              "Error: M_Bus.xml: node 2 (\"Water meter\"), variable 5 (\"Skipped\"): Error!! The Dimension must be "
              "\"Variable Length\" if is selected the \"String\" in BACnet Data Type \n"
              "Error: BACnet_BDT.xml: row 3: !! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)\n"
              "Warning: M_Bus.xml: node 4 (\"All variables off\"): The meter is enabled but none of its variables "
              "is: the device does not poll it.\n"
              "Warning: M_Bus.xml: node 5 (\"Radio meter\"), variable 2 (\"Radio volume\"): The BACnet units are "
              "left at no-units (95); a value of this M-Bus type is usually in cubic-meters (80)");
    // The faults are reported, but the update window still opens.
    EXPECT_EQ(tcp->shown, 1);
    std::size_t files = 0;
    for (const auto& golden : fs::directory_iterator(sample / "bin")) {
        ++files;
        // Every golden file must match the written one byte for byte.
        EXPECT_EQ(read_file(bin() / golden.path().filename()), read_file(golden.path())) << golden.path();
    }
    EXPECT_EQ(files, 6u); // with the set's manifest
    // bin holds exactly these six files, with nothing left over.
    EXPECT_EQ(std::distance(fs::directory_iterator(bin()), fs::directory_iterator()), 6);
}

TEST_F(UpdateDeviceTest, AFileThatCannotBeWrittenStopsTheUpdate) {
    start(pargen({{"BACnet_Type", "0"}}), "");
    // A regular file where bin should be makes every bank write fail.
    fs::remove_all(bin());
    write_file(bin(), "not a directory");
    update_device();
    ASSERT_EQ(prompts.errors().size(), 1u);
    // The error names a path inside bin.
    EXPECT_NE(prompts.errors()[0].find(bin().string() + "/"), std::string::npos) << prompts.errors()[0];
    EXPECT_EQ(tcp->shown, 0);
    EXPECT_EQ(serial->shown, 0);
}

TEST_F(UpdateDeviceTest, ARefusedBuildWritesNothingAndOpensNoWindow) {
    std::vector<std::string> nodes;
    for (int i = 0; i < 33; ++i)
        nodes.push_back(
            node({{"MBus_Type", "0"}}, {variable({{"Enable", "1"}, {"Type", "0"}, {"Dim", "2"}})}));
    // 33 wireless nodes, one more than the table's 32.
    start(pargen({}), network(nodes));
    update_device();
    EXPECT_EQ(prompts.errors(),
              std::vector<std::string>{
                  "Error!!! Too many wireless M-Bus nodes: 33; the wireless device table holds 32."});
    // The build is refused before any file is written, so bin stays empty.
    EXPECT_TRUE(fs::is_empty(bin()));
    EXPECT_EQ(tcp->shown, 0);
}

TEST_F(UpdateDeviceTest, ASectionBeyondItsPlaceStopsTheUpdateAndKeepsTheEarlierFiles) {
    // BACnet_Type 2 also opens the TCP window.
    start(pargen({{"BACnet_Type", "2"}}), "");
    update_device();
    ASSERT_EQ(serial->shown, 0);
    ASSERT_EQ(tcp->shown, 1);
    const std::string before = read_file(bin() / "bank3.bin");

    // 2700 plain records split into 27 nodes of 100, all with ID_Primary 1, need 65444 bytes
    // against the section's 63360.
    std::vector<std::string> vars;
    for (int i = 0; i < 2700; ++i)
        vars.push_back(variable({{"Enable", "1"}, {"Type", "26"}, {"Dim", "2"}}));
    std::vector<std::string> nodes;
    for (int n = 0; n < 27; ++n)
        nodes.push_back(node({{"ID_Primary", "1"}},
                             std::vector<std::string>(vars.begin() + n * 100, vars.begin() + n * 100 + 100)));
    write_file(state.MBusFile, network(nodes));
    update_device();
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{"Error!!! Too many varaibles selected for M-Bus\n"
                                                         "The M-Bus section needs 65444 bytes; the image "
                                                         "holds 63360."});
    // No second window opens, so the count stays at the first update's 1.
    EXPECT_EQ(tcp->shown, 1);
    // The refused build leaves the earlier bank3.bin as it was.
    EXPECT_EQ(read_file(bin() / "bank3.bin"), before);
}

TEST_F(UpdateDeviceTest, ARemovedConfigurationFolderIsReportedAndNotMadeAgain) {
    start(pargen({{"BACnet_Type", "0"}}), "");
    // The folder is removed after the project is already open.
    fs::remove_all(state.ProjectDir);
    update_device();
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{"Error!!! The configuration folder \"" +
                                                         state.ProjectDir.string() + "\" does not exist."});
    // Updating does not create the folder again.
    EXPECT_FALSE(fs::exists(state.ProjectDir));
    EXPECT_EQ(tcp->shown, 0);
    EXPECT_EQ(serial->shown, 0);
}

} // namespace
