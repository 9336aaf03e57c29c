// The main window's M-Bus step, with the windows created as at start-up.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "ui/mbus/network_tree_model.hpp"
#include "ui/mbus/network_window.hpp"
#include "ui/mbus/new_node_id_dialog.hpp"
#include "update/main_window_with_fake_updates.hpp"

namespace gw {
namespace {

using test::answer_modal;
using test::control;
using test::expect_no_modal;
using test::write_file;

struct MainWindowMBus : test::GuiFixture {
    std::unique_ptr<MainWindow> w;
    void start() {
        w = std::make_unique<MainWindow>(ctx, home.path());
        w->attach(create_dialogs(ctx, w.get()));
        open_new_project("Site");
    }
};

// answer_modal runs the first callable and hands the modal window it opens to the second; here the
// network window, and inside it the New Node ID dialog.
TEST_F(MainWindowMBus, TheStepOpensTheNetworkWithItsPasteDialog) {
    start();
    write_file(state.MBusFile,
               "<M-Bus_Network><Nodo Descrizione=\"Heat\" ID_Primary=\"5\"/></M-Bus_Network>");
    answer_modal([&] { control<QPushButton>(w.get(), "Btn_MBus")->click(); },
                 [&](QWidget* m) {
                     auto* net = qobject_cast<MBusNetworkWindow*>(m);
                     ASSERT_NE(net, nullptr);
                     EXPECT_EQ(net->model().nodes().size(), 1u);
                     // Copy acts on the current node, so node 0 is selected first.
                     control<QTreeView>(net, "TV_Network")->setCurrentIndex(net->model().node_index(0));
                     control<QAction>(net, "MI_Copy_Node")->trigger();
                     // Paste Node opens the New Node ID dialog created after this window.
                     answer_modal([&] { control<QAction>(net, "MI_Paste_Node")->trigger(); },
                                  [](QWidget* d) {
                                      ASSERT_NE(qobject_cast<NewNodeIdDialog*>(d), nullptr);
                                      // 6 is a primary address other than the copied meter's 5.
                                      control<QLineEdit>(d, "E_Primary")->setText("6");
                                      control<QPushButton>(d, "Btn_OK")->click();
                                  });
                     EXPECT_EQ(net->model().nodes().size(), 2u);
                     // OK on the network window saves, so the file afterwards holds the pasted
                     // node with ID_Primary 6.
                     control<QPushButton>(net, "Btn_OK")->click();
                 });
    EXPECT_NE(test::read_file(state.MBusFile).find("ID_Primary=\"6\""), std::string::npos);
}

// A Nodo without Descrizione cannot be read: no window opens, exactly one error names the missing
// attribute, and the file keeps its bytes.
TEST_F(MainWindowMBus, AnUnreadableNetworkIsReportedAndNotOpened) {
    start();
    const std::string bad = "<M-Bus_Network><Nodo/></M-Bus_Network>";
    write_file(state.MBusFile, bad);
    expect_no_modal([&] { control<QPushButton>(w.get(), "Btn_MBus")->click(); });
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_NE(prompts.errors()[0].find("\"Descrizione\" is missing"), std::string::npos);
    EXPECT_EQ(test::read_file(state.MBusFile), bad);
}

// Update Device tells once of objects that share a name and goes on: the bank files are written and the
// update window opens.
TEST_F(MainWindowMBus, UpdateDeviceTellsOnceOfSharedNamesAndGoesOn) {
    // The project files are written before main.create and before state.open_project.
    test::MainWindowWithFakeUpdates main;
    open_new_project("Site");
    write_file(state.ParGenFile, "<Par_Gen><BACnet_Type>0</BACnet_Type></Par_Gen>");
    write_file(state.MBusFile, test::read_file(test::fixture("mbus/scan_saved.xml")));
    main.create(ctx, home.path());
    state.open_project("Site");
    // Btn_CreateBin runs the check and the build of the update.
    control<QPushButton>(main.w.get(), "Btn_CreateBin")->click();
    // The check's findings come first (the scan saved no units); the shared names are the build's own
    // warning and are not among them.
    ASSERT_EQ(prompts.shown.size(), 2u) << testing::PrintToString(prompts.texts());
    EXPECT_EQ(prompts.shown[0].kind, test::ScriptedPrompts::Kind::Information);
    EXPECT_EQ(prompts.shown[0].text.rfind("The check of the configuration found:\n", 0), 0u)
        << prompts.shown[0].text;
    EXPECT_EQ(prompts.shown[0].text.find("Several BACnet objects"), std::string::npos)
        << prompts.shown[0].text;
    EXPECT_EQ(prompts.shown[1].kind, test::ScriptedPrompts::Kind::Information);
    EXPECT_EQ(prompts.shown[1].text.rfind("Several BACnet objects of the device have the same name: ", 0), 0u)
        << prompts.shown[1].text;
    EXPECT_TRUE(std::filesystem::exists(state.ProjectDir / "bin" / "bank3.bin"));
    // The update window is shown once, so the shared names did not stop the update.
    EXPECT_EQ(main.tcp->shown, 1);
}

} // namespace
} // namespace gw
