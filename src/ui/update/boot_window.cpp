/*
 * Lays out the shared two-step body of the update windows on a fixed 350 by 233 client area and
 * switches between the steps. A derived window first builds its own first-step controls and then
 * passes them to build_option_step, so the option boxes and buttons are created after them. It
 * sets the shared texts through set_step_texts and moves between steps with show_step, which also
 * records the step for in_option_step. options() reads the four check boxes back, and
 * bank_set_sound checks the project's bank folder before an update.
 */
#include "ui/update/boot_window.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "core/image/bank_set.hpp"
#include "core/project/configuration_files.hpp"
#include "ui/kit/window_kit.hpp"

namespace gw {

using namespace ui;

namespace {

constexpr int ClientWidth = 350;
constexpr int ClientHeight = 233;
constexpr int ButtonTop = 198;
constexpr int ButtonHeight = 26;

// Each box starts checked, so all four options are on until the user clears one.
QCheckBox* option_box(QWidget* parent, const char* name, int top) {
    QCheckBox* b = make<QCheckBox>(parent, name);
    place(b, 40, top, 290, 18);
    b->setChecked(true);
    return b;
}

} // namespace

bool bank_set_sound(AppContext& ctx, const std::filesystem::path& project_dir) {
    const update::BankSetCheck check = update::check_bank_set(project_dir / BankDirName);
    if (check.sound()) return true;
    // The message is the language text with the offending file's path appended directly after it.
    ctx.prompts.error(ctx.text(msg::BankSetMismatch) + check.file.string());
    return false;
}

BootWindow::BootWindow(AppContext& ctx, QWidget* parent) : GwDialog(ctx, parent) {
    make_titled_window(ClientWidth, ClientHeight);
}

void BootWindow::build_option_step(std::vector<QWidget*> first_step) {
    first_step_ = std::move(first_step);

    L_Options = make<QLabel>(this, "L_Options");
    place(L_Options, 16, 80, 318, 16);
    CB_Firmware = option_box(this, "CB_Firmware", 102);
    CB_Read_Firm = option_box(this, "CB_Read_Firm", 124);
    CB_Conf = option_box(this, "CB_Conf", 146);
    CB_Read_Conf = option_box(this, "CB_Read_Conf", 168);

    Btn_Cancel = make<QPushButton>(this, "Btn_Cancel");
    place(Btn_Cancel, 168, ButtonTop, 80, ButtonHeight);
    Btn_Next = make<QPushButton>(this, "Btn_Next");
    place(Btn_Next, 254, ButtonTop, 80, ButtonHeight);
    // Update covers the places of Cancel and Next at the same height; show_step keeps only one
    // side visible at a time.
    Btn_Update = make<QPushButton>(this, "Btn_Update");
    place(Btn_Update, 174, ButtonTop, 160, ButtonHeight);
    // Enter in a field of the first step must neither close the window nor start an update.
    for (QPushButton* b : {Btn_Cancel, Btn_Next, Btn_Update})
        b->setAutoDefault(false);
    // Only Cancel is wired here; Next and Update are left for the derived window to connect.
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void BootWindow::set_step_texts(const StepTexts& t) {
    set_label(L_Options, text(t.options));
    CB_Firmware->setText(qs(text(t.firmware)));
    CB_Read_Firm->setText(qs(text(t.read_firmware)));
    CB_Conf->setText(qs(text(t.configuration)));
    CB_Read_Conf->setText(qs(text(t.read_configuration)));
    Btn_Cancel->setText(qs(text(t.cancel)));
    Btn_Next->setText(qs(text(t.next)));
    Btn_Update->setText(qs(text(t.update)));
}

void BootWindow::show_step(bool options) {
    option_step_ = options;
    // Must follow build_option_step, since the buttons and boxes toggled here are created there.
    // Every control passed in as the first step is shown only while the option step is not.
    for (QWidget* w : first_step_)
        w->setVisible(!options);
    for (QWidget* w : {static_cast<QWidget*>(Btn_Cancel), static_cast<QWidget*>(Btn_Next)})
        w->setVisible(!options);
    for (QWidget* w : {static_cast<QWidget*>(L_Options), static_cast<QWidget*>(CB_Firmware),
                       static_cast<QWidget*>(CB_Read_Firm), static_cast<QWidget*>(CB_Conf),
                       static_cast<QWidget*>(CB_Read_Conf), static_cast<QWidget*>(Btn_Update)})
        w->setVisible(options);
}

// The values are given in the order firmware, read firmware, configuration, read configuration,
// which must match the field order of update::UpdateOptions.
update::UpdateOptions BootWindow::options() const {
    return {CB_Firmware->isChecked(), CB_Read_Firm->isChecked(), CB_Conf->isChecked(),
            CB_Read_Conf->isChecked()};
}

} // namespace gw
