/*
 * Runs start_up on temporary program folders and checks the state it leaves behind. It covers the
 * three folders it creates, the defaults used when the settings file is missing or unreadable, and
 * the configuration the settings name, which is opened only when its folder exists. Otherwise no
 * configuration is open, but the name is kept.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "core/settings/settings_file.hpp"
#include "core/state/startup.hpp"
#include "support/result_checks.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::TempDir;

TEST(StartUp, FreshProgramDirectory) {
    TempDir home;
    gw::AppState st;
    gw::start_up(st, home.path());
    // start_up creates these under the given program folder.
    for (const char* dir : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(home / dir)) << dir;
    EXPECT_FALSE(st.project_open());
    EXPECT_EQ(st.settings.LanguageName, "English");
    EXPECT_EQ(st.settings.LastIpAddress, "192.168.2.205");
    EXPECT_EQ(st.SoftwareCode, "CFG4011");
    EXPECT_EQ(st.ProductDescription, "M-Bus / BACnet - Converter");
    EXPECT_TRUE(st.WindowTitle.ends_with(" - Gatewright CFG4011 - M-Bus / BACnet "));
    EXPECT_EQ(st.LanguageTable[18], "Error! Project not Valid");
}

TEST(StartUp, ASettingsFileThatIsADirectoryGivesTheDefaults) {
    TempDir home;
    // A directory with content at the settings path cannot be read, and start-up falls back to the
    // defaults instead of failing.
    fs::create_directories(home / "Gatewright.xml" / "inside");
    gw::AppState st;
    gw::start_up(st, home.path());
    EXPECT_FALSE(st.project_open());
    EXPECT_EQ(st.settings.LanguageName, "English");
    EXPECT_EQ(st.settings.LastIpAddress, "192.168.2.205");
}

TEST(StartUp, OpensTheConfigurationOfTheSettings) {
    TempDir home;
    fs::create_directories(home / "PROJECTS" / "Plant" / "bin");
    gw::Settings s;
    s.ProjectName = "Plant";
    ASSERT_TRUE(gw::test::succeeded(gw::write_settings(home / "Gatewright.xml", s)));

    gw::AppState st;
    gw::start_up(st, home.path());
    EXPECT_TRUE(st.project_open());
    EXPECT_EQ(st.ProjectDir, home / "PROJECTS" / "Plant");
    // The ParGen.xml path is derived from the opened project folder.
    EXPECT_EQ(st.ParGenFile, home / "PROJECTS" / "Plant" / "ParGen.xml");
}

TEST(StartUp, DeletedOrEscapingConfigurationLeavesNoneOpenButKeepsTheName) {
    // ".." and "../PROJECTS" resolve to the program folder and to PROJECTS itself, both of which
    // exist, yet neither may be opened as a configuration.
    for (const char* name : {"Deleted", "..", "../PROJECTS"}) {
        // A fresh folder for each name, so nothing from an earlier pass carries over.
        TempDir home;
        gw::Settings s;
        s.ProjectName = name;
        s.LanguageName = "Klingon"; // no such language file
        ASSERT_TRUE(gw::test::succeeded(gw::write_settings(home / "Gatewright.xml", s)));

        gw::AppState st;
        gw::start_up(st, home.path());
        EXPECT_FALSE(st.project_open()) << name;
        // No ParGen.xml path is set while no configuration is open.
        EXPECT_TRUE(st.ParGenFile.empty());
        // The name is written back at exit; the missing language has fallen back to English.
        EXPECT_EQ(st.settings.ProjectName, name);
        EXPECT_EQ(st.settings.LanguageName, "English");
    }
}

} // namespace
