#pragma once

#include <vector>

#include "ui/kit/app_context.hpp"
#include "ui/kit/gw_dialog.hpp"

namespace gw {

class MainWindow;
class NewProjectDialog;
class OpenConfigurationDialog;

// The modal windows, created once after the main window in the system's fixed order and kept for the
// whole run. A window whose part of the system is not built stays null; its step then does nothing.
struct Dialogs {
    NewProjectDialog* New_Project = nullptr;
    OpenConfigurationDialog* OpenConf = nullptr;
    ui::GwDialog* About = nullptr;
    ui::GwDialog* BootTCP = nullptr;
    ui::GwDialog* ParGen = nullptr;
    ui::GwDialog* Meter_Bus = nullptr;
    ui::GwDialog* NewIDNode = nullptr;
    ui::GwDialog* BACnet_Eng_Unit = nullptr;
    ui::GwDialog* BootSer = nullptr;
    ui::GwDialog* SoftOptions = nullptr;
    ui::GwDialog* ScanDecode = nullptr;
    ui::GwDialog* BACnet_BDT = nullptr;

    // The windows whose texts a change of language refreshes, in the order they are refreshed (the main
    // window first; the BDT and Scan & Decode windows keep their texts until the next start).
    std::vector<ui::LanguageAware*> language_refresh_order() const;
};

// Creates the modal windows, owned by `main`, in the fixed creation order.
Dialogs create_dialogs(AppContext& ctx, MainWindow* main);

} // namespace gw
