#pragma once

#include <memory>

#include <QTimer>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "ui/kit/app_context.hpp"
#include "ui/kit/gw_dialog.hpp"

namespace gw::test {

// Stands in for the Ethernet and serial update windows: counts its showings and closes at once.
class FakeUpdateWindow final : public ui::GwDialog {
public:
    using GwDialog::GwDialog;
    int shown = 0;
    void on_show() override {
        ++shown;
        QTimer::singleShot(0, this, &QDialog::reject);
    }
    void Set_Lang() override {}
};

// The main window with every modal window, the two update windows replaced by fakes.
struct MainWindowWithFakeUpdates {
    std::unique_ptr<MainWindow> w;
    FakeUpdateWindow* tcp = nullptr;
    FakeUpdateWindow* serial = nullptr;

    void create(AppContext& ctx, const std::filesystem::path& home) {
        w = std::make_unique<MainWindow>(ctx, home);
        Dialogs d = create_dialogs(ctx, w.get());
        d.BootTCP = tcp = new FakeUpdateWindow(ctx, w.get());
        d.BootSer = serial = new FakeUpdateWindow(ctx, w.get());
        w->attach(d);
    }
};

} // namespace gw::test
