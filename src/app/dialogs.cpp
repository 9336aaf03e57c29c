/*
 * Builds the set of modal windows in one fixed order and lists which of them a change of language
 * refreshes. create_dialogs assigns every pointer and wires the two windows that depend on others.
 * language_refresh_order skips null pointers, so a Dialogs whose windows are partly null still
 * gives a list that can be walked.
 */
#include "app/dialogs.hpp"

#include "app/main_window.hpp"
#include "ui/bacnet/bdt_window.hpp"
#include "ui/comm/set_communication_window.hpp"
#include "ui/mbus/eng_unit_dialog.hpp"
#include "ui/mbus/network_window.hpp"
#include "ui/mbus/new_node_id_dialog.hpp"
#include "ui/options/about_window.hpp"
#include "ui/options/soft_options_window.hpp"
#include "ui/project/new_project_dialog.hpp"
#include "ui/project/open_configuration_dialog.hpp"
#include "ui/scan/scan_decode_window.hpp"
#include "ui/update/boot_ser_window.hpp"
#include "ui/update/boot_tcp_window.hpp"

namespace gw {

// Null windows are left out, so the list holds only created windows, in a fixed order that differs
// from the creation order.
std::vector<ui::LanguageAware*> Dialogs::language_refresh_order() const {
    std::vector<ui::LanguageAware*> out;
    auto add = [&](ui::LanguageAware* w) {
        if (w) out.push_back(w);
    };
    add(New_Project);
    add(OpenConf);
    add(SoftOptions);
    add(BootTCP);
    add(BootSer);
    add(ParGen);
    add(NewIDNode);
    add(BACnet_Eng_Unit);
    add(Meter_Bus);
    return out;
}

Dialogs create_dialogs(AppContext& ctx, MainWindow* main) {
    // Fixed order: every window takes its texts from the table when created, and the main window,
    // created before all of them, has loaded it.
    Dialogs d;
    d.New_Project = new NewProjectDialog(ctx, main);
    d.OpenConf = new OpenConfigurationDialog(ctx, main);
    d.About = new AboutWindow(ctx, main);
    d.BootTCP = new BootTcpWindow(ctx, main);
    d.ParGen = new SetCommunicationWindow(ctx, main);
    auto* meter_bus = new MBusNetworkWindow(ctx, main);
    d.Meter_Bus = meter_bus;
    auto* new_id_node = new NewNodeIdDialog(ctx, main);
    d.NewIDNode = new_id_node;
    auto* eng_unit = new EngUnitDialog(ctx, main);
    d.BACnet_Eng_Unit = eng_unit;
    // The network window opens the new-ID and engineering-unit dialogs, so both exist before they
    // are handed to it.
    meter_bus->set_dialogs(new_id_node, eng_unit);
    d.BootSer = new BootSerialWindow(ctx, main);
    auto* soft_options = new SoftOptionsWindow(ctx, main);
    // The options window calls back into the main window's Change_Language, which refreshes the
    // main window and then every window in language_refresh_order.
    soft_options->set_change_language([main] { main->Change_Language(); });
    d.SoftOptions = soft_options;
    d.ScanDecode = new ScanDecodeWindow(ctx, main);
    d.BACnet_BDT = new BdtWindow(ctx, main);
    return d;
}

} // namespace gw
