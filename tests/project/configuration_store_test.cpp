/*
 * Tests the functions that keep configurations as directories under a projects directory: name
 * validation, creation, listing and case-blind search. Creation checks the name first, so a
 * refused name never touches the disk, and it reports each outcome as a CreateResult. Listing
 * reads only visible directories.
 */
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/project/configuration_store.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::CreateResult;
using gw::test::TempDir;

TEST(ConfigurationName, StaysInsideProjects) {
    // Blanks at either end, inner dots and UTF-8 letters are allowed, and names are kept exactly
    // as written.
    for (const char* ok : {"Plant A", " leading", "trailing ", "a..b", "Caf\xC3\xA9", "x.y"})
        EXPECT_TRUE(gw::is_valid_configuration_name(ok)) << ok;
    // A leading dot hides the directory from Open.
    for (const char* bad : {"", ".", "..", "...", ".Plant", "a/b", "a\\b", "../x", "a:b", "a*b", "a?b",
                            "a\"b", "a<b", "a>b", "a|b", "tab\there", "nl\n", "del\x7F"})
        EXPECT_FALSE(gw::is_valid_configuration_name(bad)) << bad;
}

TEST(ConfigurationStore, CreateMakesOnlyAnEmptyBinAndKeepsBlanks) {
    TempDir projects;
    ASSERT_EQ(gw::create_configuration(projects.path(), " Plant 1 "), CreateResult::Created);
    const fs::path dir = projects / " Plant 1 ";
    ASSERT_TRUE(fs::is_directory(dir));
    // Collects the new directory's entries: there must be exactly one, an empty bin directory.
    std::vector<fs::path> content(fs::directory_iterator(dir), fs::directory_iterator{});
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(content[0].filename(), "bin");
    EXPECT_TRUE(fs::is_empty(dir / "bin"));

    // Creating the same name again reports AlreadyExists.
    EXPECT_EQ(gw::create_configuration(projects.path(), " Plant 1 "), CreateResult::AlreadyExists);
    EXPECT_EQ(gw::create_configuration(projects.path(), ""), CreateResult::NameNotValid);
    EXPECT_EQ(gw::create_configuration(projects.path(), "../escape"), CreateResult::NameNotValid);
    // "../escape" is refused before anything is made beside the projects directory.
    EXPECT_FALSE(fs::exists(projects.path().parent_path() / "escape"));
    // A projects directory that does not exist gives CannotCreate: creation does not make the
    // parent.
    EXPECT_EQ(gw::create_configuration(projects / "missing", "x"), CreateResult::CannotCreate);
}

TEST(ConfigurationStore, ListLeavesOutHiddenDirectoriesAndFiles) {
    TempDir projects;
    fs::create_directory(projects / "B");
    fs::create_directory(projects / "a");
    fs::create_directory(projects / ".hidden");
    gw::test::write_file(projects / "file.txt", "x");
    auto names = gw::list_configurations(projects.path());
    std::sort(names.begin(), names.end()); // the order is the file system's
    // "B" sorts before "a" in byte order; the hidden directory and the plain file are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a"}));
    // A missing projects directory lists as empty rather than failing.
    EXPECT_TRUE(gw::list_configurations(projects / "missing").empty());
}

TEST(ConfigurationStore, SearchIgnoresLetterCase) {
    const std::vector<std::string> list = {"Alpha", "Plant"};
    // The index of the entry equal to the text when letter case is ignored; a prefix or an empty
    // text gives -1.
    EXPECT_EQ(gw::search_configuration(list, "PLANT"), 1);
    EXPECT_EQ(gw::search_configuration(list, "plan"), -1);
    EXPECT_EQ(gw::search_configuration(list, ""), -1);
}

} // namespace
