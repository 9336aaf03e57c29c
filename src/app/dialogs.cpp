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

Dialogs create_dialogs(AppContext& ctx, TFGatewrightFirmWare* main) {
    // Fixed order: every window takes its texts from the table when created, and the main window,
    // created before all of them, has loaded it.
    Dialogs d;
    d.New_Project = new TFNew_Project(ctx, main);
    d.OpenConf = new TFOpenConf(ctx, main);
    d.About = new TFAbout(ctx, main);
    d.BootTCP = new TFBootTCP(ctx, main);
    d.ParGen = new TFParGen(ctx, main);
    auto* meter_bus = new TFMeter_Bus(ctx, main);
    d.Meter_Bus = meter_bus;
    auto* new_id_node = new TFNewIDNode(ctx, main);
    d.NewIDNode = new_id_node;
    auto* eng_unit = new TFBACnet_Eng_Unit(ctx, main);
    d.BACnet_Eng_Unit = eng_unit;
    meter_bus->set_dialogs(new_id_node, eng_unit);
    d.BootSer = new TFBootSer(ctx, main);
    auto* soft_options = new TFSoftOptions(ctx, main);
    soft_options->set_change_language([main] { main->Change_Language(); });
    d.SoftOptions = soft_options;
    d.ScanDecode = new TFScanDecode(ctx, main);
    d.BACnet_BDT = new TFBACnet_BDT(ctx, main);
    return d;
}

} // namespace gw
