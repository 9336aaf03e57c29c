/*
 * Builds each modal window in the application font, and shows it centred on its screen after
 * FormShow.
 */
#include "ui/gw_dialog.hpp"

#include "ui/window_kit.hpp"

namespace gw::ui {

GwDialog::GwDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setFont(app_font());
}

int GwDialog::showModal() {
    FormShow();
    centre_on_screen(this);
    return exec();
}

} // namespace gw::ui
