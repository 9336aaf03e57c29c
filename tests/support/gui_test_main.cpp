// main() of the window tests: offscreen, a fixed locale, and HOME / XDG directories in a temporary
// place, so that no test reads or writes the user's environment or reaches another machine.
#include <cstdlib>

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    gw::test::TempDir home;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home.path() / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
    // An update check in a test asks a port on this machine where nothing listens, never the maker's host;
    // the tests of the check point it at their own local server.
    setenv("GATEWRIGHT_VERSION_URL", "http://127.0.0.1:1/", 1);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
