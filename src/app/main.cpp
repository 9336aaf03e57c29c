// The configurator: the main window and its modal windows.
#include <iostream>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QIcon>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "platform/qt/qt_program_launcher.hpp"
#include "core/state/program_dir.hpp"
#include "ui/kit/first_frame.hpp"
#include "ui/kit/qt_prompts.hpp"
#include "ui/kit/qt_url_opener.hpp"

namespace {

// The desktop entry's icon, at each size it is drawn at (one folder per size in the resources).
QIcon program_icon() {
    QIcon icon;
    for (const QString& size : QDir(QStringLiteral(":/icons")).entryList())
        icon.addFile(QStringLiteral(":/icons/%1/gatewright.png").arg(size));
    return icon;
}

// The program directory: --home DIR, else GATEWRIGHT_HOME, else beside the executable in a checkout or
// the user's data folder when installed (state/program_dir.hpp).
gw::ProgramDirChoice program_dir(const QApplication& app) {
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

    const std::filesystem::path executable_dir(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    return gw::choose_program_dir(
        gw::program_dir_inputs(executable_dir, QFile::encodeName(parser.value(home)).toStdString()));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gatewright"));
    QApplication::setDesktopFileName(QStringLiteral("org.gatewright.Gatewright"));
    QApplication::setWindowIcon(program_icon());

    const gw::ProgramDirChoice home = program_dir(app);
    if (home.dir.empty()) {
        std::cerr << "gatewright: " << home.problem << "\n";
        return 1;
    }
    // As when the folders under it cannot be made, the program goes on; standard error says why.
    if (const gw::Status prepared = gw::prepare_program_dir(home); prepared.failed())
        std::cerr << "gatewright: " << prepared.message() << "\n";

    gw::AppState state;
    gw::QtPrompts prompts;
    gw::QtProgramLauncher launcher;
    gw::QtUrlOpener urls;
    gw::AppContext ctx{state, prompts, launcher, urls};

    gw::MainWindow main_window(ctx, home.dir);
    prompts.set_parent(&main_window);
    main_window.show();
    // The modal windows, in their fixed order, right after the main window's first frame, which the user
    // then sees sooner.
    gw::ui::after_first_frame(&main_window,
                              [&] { main_window.attach(gw::create_dialogs(ctx, &main_window)); });
    return app.exec();
}
