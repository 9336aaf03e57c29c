/*
 * Gives the options tests a MainWindow that is built and given its dialogs as at program start, on
 * top of GuiFixture's context and home folder. Helpers find named controls in the main or options
 * window and click them. Others write the settings file, language files and flag pictures into
 * home; they must run before start() so the window reads them.
 */
#pragma once

#include <memory>
#include <string>

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QToolButton>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "ui/options/soft_options_window.hpp"
#include "ui/project/new_project_dialog.hpp"
#include "core/settings/settings_file.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "support/result_checks.hpp"

namespace gw::test {

// The main window and its modal windows, started as the program starts them.
struct OptionsFixture : GuiFixture {
    std::unique_ptr<MainWindow> w;

    void start() {
        w = std::make_unique<MainWindow>(ctx, home.path());
        // create_dialogs is given the window, so the window has to exist before the dialogs are
        // made and attached.
        w->attach(create_dialogs(ctx, w.get()));
    }
    SoftOptionsWindow* options() const { return static_cast<SoftOptionsWindow*>(w->dialogs().SoftOptions); }
    template <typename T> T* in_main(const char* name) const { return control<T>(w.get(), name); }
    template <typename T> T* in_options(const char* name) const { return control<T>(options(), name); }
    void click_main(const char* name) const { in_main<QAbstractButton>(name)->click(); }
    void click_options(const char* name) const { in_options<QAbstractButton>(name)->click(); }
    const std::string& text(int i) const { return state.LanguageTable[i]; }

    void write_settings(const Settings& s) {
        // ASSERT inside a void helper only returns from the helper, but the failure still marks
        // the test as failed.
        ASSERT_TRUE(gw::test::succeeded(gw::write_settings(home / "Gatewright.xml", s)));
    }
    void write_language(const std::string& name, const std::string& content = "") {
        write_file(home / "LANGUAGE" / (name + ".lng"), content);
    }
    void write_flag(const std::string& name, QColor colour) {
        QImage flag(32, 24, QImage::Format_RGB32);
        flag.fill(colour);
        ASSERT_TRUE(flag.save(QString::fromStdString((home / "LANGUAGE" / (name + ".bmp")).string()), "BMP"));
    }
};

} // namespace gw::test
