/*
 * Tests read_settings and write_settings on an XML file in a temporary directory. A missing,
 * damaged or unreadable file reads as the defaults, and a damaged file's message names it. Each
 * value is read on its own. A flag is set only by the exact text "1" inside its group. Writes put
 * every element in a fixed order and keep elements, attributes and comments they do not know, byte
 * for byte. Writes to a directory or FIFO fail and leave it as it was.
 */
#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/settings/settings_file.hpp"
#include "support/result_checks.hpp"
#include "support/temp_dir.hpp"

namespace {

using gw::Settings;
using gw::test::TempDir;

// Leaves out LanguageName because some tests set it and check it on their own.
void expect_defaults_except_language(const Settings& s) {
    EXPECT_EQ(s.ProjectName, "");
    EXPECT_EQ(s.LastIpAddress, "192.168.2.205");
    EXPECT_FALSE(s.EnableInternet);
    EXPECT_FALSE(s.EnableUpdate);
    EXPECT_FALSE(s.EnableJumpFieldTables);
    EXPECT_FALSE(s.DoubleClickAutoSize);
}

TEST(SettingsFile, MissingOrUnparsableFileGivesTheDefaults) {
    TempDir dir;
    // A missing file is reported as absent, yet value() still gives the defaults.
    EXPECT_TRUE(gw::read_settings(dir / "Gatewright.xml").absent());
    Settings s = gw::read_settings(dir / "Gatewright.xml").value();
    expect_defaults_except_language(s);
    EXPECT_EQ(s.LanguageName, "English");

    gw::test::write_file(dir / "Gatewright.xml", "<Conf_Settings><lastlang>");
    const gw::Loaded<Settings> damaged = gw::read_settings(dir / "Gatewright.xml");
    // The damaged file's message must name the file, and its value is still the defaults.
    EXPECT_NE(damaged.message().find("Gatewright.xml"), std::string::npos) << damaged.message();
    s = damaged.value();
    expect_defaults_except_language(s);
    EXPECT_EQ(s.LanguageName, "English");

    // A directory or a FIFO in its place is unreadable too; a FIFO must not stop the start.
    std::filesystem::create_directory(dir / "folder.xml");
    ASSERT_EQ(::mkfifo((dir / "fifo.xml").c_str(), 0600), 0);
    for (const char* name : {"folder.xml", "fifo.xml"}) {
        s = gw::read_settings(dir / name).value();
        expect_defaults_except_language(s);
        EXPECT_EQ(s.LanguageName, "English");
        EXPECT_TRUE(gw::write_settings(dir / name, Settings{}).failed()) << name; // refused, left as it is
    }
    // The refused write left the FIFO in place rather than replacing it with a file.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.xml"));
}

TEST(SettingsFile, AConfigurationNameThatIsNotUtf8SurvivesTheRoundTrip) {
    TempDir dir;
    Settings s;
    // 0xE9 alone is not valid UTF-8, and the byte must come back unchanged.
    s.ProjectName = "Caf\xE9";
    ASSERT_TRUE(gw::test::succeeded(gw::write_settings(dir / "Gatewright.xml", s)));
    EXPECT_EQ(gw::read_settings(dir / "Gatewright.xml")->ProjectName, "Caf\xE9");
}

TEST(SettingsFile, EachValueIsReadOnItsOwn) {
    TempDir dir;
    gw::test::write_file(dir / "Gatewright.xml",
                         "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    // Only the language is given, and the other values keep their defaults.
    Settings s = gw::read_settings(dir / "Gatewright.xml").value();
    EXPECT_EQ(s.LanguageName, "Italiano");
    expect_defaults_except_language(s);
}

TEST(SettingsFile, FlagsAreSetOnlyByExactlyOne) {
    TempDir dir;
    gw::test::write_file(
        dir / "Gatewright.xml",
        "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
        "<enable_update>true</enable_update><enable_jump_field_tables> 1</enable_jump_field_tables>"
        "<Double_Click_Auto_Size>01</Double_Click_Auto_Size></lastinternet></Conf_Settings>");
    // Only the exact text "1" counts: "true", " 1" and "01" all leave their flags off.
    Settings s = gw::read_settings(dir / "Gatewright.xml").value();
    EXPECT_TRUE(s.EnableInternet);
    EXPECT_FALSE(s.EnableUpdate);
    EXPECT_FALSE(s.EnableJumpFieldTables);
    EXPECT_FALSE(s.DoubleClickAutoSize);

    // Without the "lastinternet" element all four are off, even if the names appear elsewhere.
    gw::test::write_file(dir / "Gatewright.xml",
                         "<Conf_Settings><enable_internet>1</enable_internet></Conf_Settings>");
    EXPECT_FALSE(gw::read_settings(dir / "Gatewright.xml")->EnableInternet);
}

TEST(SettingsFile, WritesEveryElementInOrder) {
    TempDir dir;
    Settings s;
    s.EnableUpdate = true;
    s.DoubleClickAutoSize = true;
    ASSERT_TRUE(gw::test::succeeded(gw::write_settings(dir / "Gatewright.xml", s)));
    // Default settings write the empty project name as a self-closing element and write each flag
    // as 0 or 1.
    EXPECT_EQ(
        gw::test::read_file(dir / "Gatewright.xml"),
        "<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress>192.168.2.205</ipaddress>"
        "</lastipadd><lastlang><language>English</language></lastlang><lastinternet>"
        "<enable_internet>0</enable_internet><enable_update>1</enable_update>"
        "<enable_jump_field_tables>0</enable_jump_field_tables>"
        "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>");

    s.ProjectName = " Plant & Co ";
    s.LastIpAddress = "10.0.0.7";
    ASSERT_TRUE(gw::test::succeeded(gw::write_settings(dir / "Gatewright.xml", s)));
    // Leading and trailing spaces and the ampersand must survive the write and the read back.
    Settings back = gw::read_settings(dir / "Gatewright.xml").value();
    EXPECT_EQ(back.ProjectName, " Plant & Co ");
    EXPECT_EQ(back.LastIpAddress, "10.0.0.7");
    EXPECT_TRUE(back.EnableUpdate);
    EXPECT_TRUE(back.DoubleClickAutoSize);
}

// Another version of the program may keep more settings in the same file, written while this one ran: they
// stay where they stand, with the attributes and comments around the known ones, and a switch held in
// another form keeps it while it reads the same.
TEST(SettingsFile, WhatThisVersionDoesNotKnowIsCarriedThrough) {
    TempDir dir;
    // This holds an attribute, unknown elements, a comment and enable_update written as "true",
    // which reads as off.
    const std::string before =
        "<Conf_Settings "
        "Version=\"2\"><lastproj><projectname>Plant</projectname><recent>Old</recent></lastproj>"
        "<window><left>10</left></window><lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
        "<lastlang><language Variant=\"CH\">Italiano</language></lastlang><!--switches--><lastinternet>"
        "<enable_internet>1</enable_internet><enable_update>true</enable_update>"
        "<enable_jump_field_tables>0</enable_jump_field_tables><enable_telemetry>1</enable_telemetry>"
        "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>";
    gw::test::write_file(dir / "Gatewright.xml", before);
    Settings s = gw::read_settings(dir / "Gatewright.xml").value();
    // Writing back unchanged settings must reproduce the file byte for byte. "true" stays because
    // it still reads as off.
    ASSERT_TRUE(gw::test::succeeded(gw::write_settings(dir / "Gatewright.xml", s)));
    EXPECT_EQ(gw::test::read_file(dir / "Gatewright.xml"), before);

    s.ProjectName = "Depot";
    s.EnableUpdate = true;
    // Turning enable_update on writes "1" in place of "true". The project name changes in place,
    // and everything else stays.
    ASSERT_TRUE(gw::test::succeeded(gw::write_settings(dir / "Gatewright.xml", s)));
    std::string expected = before;
    expected.replace(expected.find("Plant"), 5, "Depot");
    expected.replace(expected.find("true"), 4, "1");
    EXPECT_EQ(gw::test::read_file(dir / "Gatewright.xml"), expected);
}

TEST(SettingsFile, UnwritableFileReportsTheError) {
    TempDir dir;
    std::filesystem::create_directory(dir / "Gatewright.xml"); // a directory in the way
    // A directory at the file's path makes the write fail with a message naming the file.
    auto error = gw::write_settings(dir / "Gatewright.xml", Settings{});
    ASSERT_TRUE(error.failed());
    EXPECT_NE(error.message().find("Gatewright.xml"), std::string::npos);
}

} // namespace
