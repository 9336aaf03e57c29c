#pragma once

#include <filesystem>
#include <vector>

#include "ui/kit/gw_dialog.hpp"
#include "core/update/update_options.hpp"

class QCheckBox;
class QLabel;
class QPushButton;

namespace gw {

// Whether the bank files of the configuration in `project_dir` form the set their manifest lists; when
// they do not, the error box names the file at fault. Asked before any bank file is handed to an updater.
bool bank_set_sound(AppContext& ctx, const std::filesystem::path& project_dir);

// What the two update windows share: a first step (the way to the converter), then the write options
// with Update. Cancel and Next stand at the foot of the first step, Update at the foot of the second.
class BootWindow : public ui::GwDialog {
    Q_OBJECT
public:
    update::UpdateOptions options() const;
    bool in_option_step() const { return option_step_; }

protected:
    BootWindow(AppContext& ctx, QWidget* parent);

    // Creates the option step and the buttons. Called once the first step's controls exist, so that
    // Tab reaches the controls in the order they stand; `first_step` are the controls shown with it.
    void build_option_step(std::vector<QWidget*> first_step);

    // The language-table indexes of the texts both steps share.
    struct StepTexts {
        int options;
        int firmware;
        int read_firmware;
        int configuration;
        int read_configuration;
        int cancel;
        int next;
        int update;
    };
    void set_step_texts(const StepTexts& texts);

    void show_step(bool options);

    // The option step and the buttons, shared with the windows built on this one.
    QLabel* L_Options;
    QCheckBox* CB_Firmware;
    QCheckBox* CB_Read_Firm;
    QCheckBox* CB_Conf;
    QCheckBox* CB_Read_Conf;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_Next;
    QPushButton* Btn_Update;

private:
    std::vector<QWidget*> first_step_;
    bool option_step_ = false;
};

} // namespace gw
