// The configurator: the main window and its modal windows.
#include <cstdlib>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "common/paths.hpp"
#include "platform/qt_program_launcher.hpp"
#include "ui/first_frame.hpp"
#include "ui/qt_prompts.hpp"
#include "ui/qt_url_opener.hpp"

namespace {

// ProgramDir: the executable's directory, unless --home DIR or GATEWRIGHT_HOME names another, so that
// tests, demonstrations and installs into read-only places work.
std::filesystem::path program_dir(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Gatewright - configurator of the M-Bus / BACnet converter"));
    parser.addHelpOption();
    QCommandLineOption home(
        QStringLiteral("home"),
        QStringLiteral("Use DIR as the program directory (settings, PROJECTS, LANGUAGE, MASTER)."),
        QStringLiteral("DIR"));
    parser.addOption(home);
    parser.process(app);

    QString dir = parser.value(home);
    if (dir.isEmpty()) dir = qEnvironmentVariable("GATEWRIGHT_HOME");
    if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath();
    QDir().mkpath(dir);
    return gw::utf8_path(QDir(dir).absolutePath().toStdString());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gatewright"));

    gw::AppState state;
    gw::QtPrompts prompts;
    gw::QtProgramLauncher launcher;
    gw::QtUrlOpener urls;
    gw::AppContext ctx{state, prompts, launcher, urls};

    gw::TFGatewrightFirmWare main_window(ctx, program_dir(app));
    prompts.set_parent(&main_window);
    main_window.show();
    // The modal windows, in their fixed order, right after the main window's first frame, which the user
    // then sees sooner.
    gw::ui::after_first_frame(&main_window,
                              [&] { main_window.attach(gw::create_dialogs(ctx, &main_window)); });
    return app.exec();
}
