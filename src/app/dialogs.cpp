#include "app/dialogs.hpp"

#include "app/main_window.hpp"
#include "comm/set_communication_window.hpp"
#include "project/new_project_dialog.hpp"
#include "project/open_configuration_dialog.hpp"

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
    d.ParGen = new TFParGen(ctx, main);
    return d;
}

} // namespace gw
