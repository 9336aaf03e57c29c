// The main window's M-Bus step, with the windows created as at start-up.
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "mbus/network_tree_model.hpp"
#include "mbus/network_window.hpp"
#include "mbus/new_node_id_dialog.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"

namespace gw {
namespace {

using test::control;
using test::when_modal;
using test::write_file;

struct MainWindowMBus : test::GuiFixture {
    std::unique_ptr<TFGatewrightFirmWare> w;
    void start() {
        w = std::make_unique<TFGatewrightFirmWare>(ctx, home.path());
        w->attach(create_dialogs(ctx, w.get()));
        open_new_project("Site");
    }
};

TEST_F(MainWindowMBus, TheStepOpensTheNetworkWithItsPasteDialog) {
    start();
    write_file(state.MBusFile,
               "<M-Bus_Network><Nodo Descrizione=\"Heat\" ID_Primary=\"5\"/></M-Bus_Network>");
    bool shown = false;
    when_modal([&](QWidget* m) {
        auto* net = qobject_cast<TFMeter_Bus*>(m);
        ASSERT_NE(net, nullptr);
        shown = true;
        EXPECT_EQ(net->model().nodes().size(), 1u);
        net->TV_Network->setCurrentIndex(net->model().node_index(0));
        net->MI_Copy_NodeClick();
        // Paste Node opens the New Node ID dialog created after this window.
        when_modal([](QWidget* d) {
            auto* id = qobject_cast<TFNewIDNode*>(d);
            ASSERT_NE(id, nullptr);
            id->E_Primary->setText("6");
            id->Btn_OK->click();
        });
        net->MI_Paste_NodeClick();
        EXPECT_EQ(net->model().nodes().size(), 2u);
        net->Btn_OK->click();
    });
    control<QPushButton>(w.get(), "Btn_MBus")->click();
    EXPECT_TRUE(shown);
    EXPECT_NE(test::read_file(state.MBusFile).find("ID_Primary=\"6\""), std::string::npos);
}

TEST_F(MainWindowMBus, AnUnreadableNetworkIsReportedAndNotOpened) {
    start();
    const std::string bad = "<M-Bus_Network><Nodo/></M-Bus_Network>";
    write_file(state.MBusFile, bad);
    control<QPushButton>(w.get(), "Btn_MBus")->click(); // returns: no modal loop runs
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_NE(prompts.errors()[0].find("\"Descrizione\" is missing"), std::string::npos);
    EXPECT_EQ(test::read_file(state.MBusFile), bad);
}

} // namespace
} // namespace gw
