/*
 * Tests list_languages and offered_languages over a directory of language files. list_languages
 * gives one entry per file with a .lng extension in any letter case, leaving out directories,
 * read-only files and links. Each entry is named by the file name without the extension, the list
 * is sorted ignoring case, and each entry carries a flag bitmap path. offered_languages adds the
 * built-in English to that list exactly once. An empty or missing directory gives an empty list.
 */
#include <gtest/gtest.h>

#include "core/lang/language_list.hpp"
#include "support/temp_dir.hpp"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Keeps just the names, in order, so whole lists compare in one check.
std::vector<std::string> names(const std::vector<LanguageEntry>& list) {
    std::vector<std::string> out;
    for (const auto& e : list)
        out.push_back(e.name);
    return out;
}

// ".hidden.lng" counts and is named ".hidden", while "lng", ".lng.bak" and "Dutch.lngx" do not end
// in the extension. Case is ignored both for the extension and for the order.
TEST(LanguageList, LanguageFilesSortedIgnoringCase) {
    test::TempDir dir;
    for (const char* f : {"italiano.lng", "Deutsch.lng", "ENGLISH.LNG", "Espanol.Lng", ".hidden.lng",
                          "notes.txt", "lng", ".lng.bak", "Dutch.lngx"})
        test::write_file(dir / f, "STR0 =x\r\n");

    // Not listed: directories, read-only files and links.
    fs::create_directories(dir / "Folder.lng");
    test::write_file(dir / "ReadOnly.lng", "");
    fs::permissions(dir / "ReadOnly.lng",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(dir / "Deutsch.lng", dir / "Link.lng");

    EXPECT_EQ(names(list_languages(dir.path())),
              (std::vector<std::string>{".hidden", "Deutsch", "ENGLISH", "Espanol", "italiano"}));
}

TEST(LanguageList, EmptyOrMissingDirectory) {
    test::TempDir dir;
    EXPECT_TRUE(list_languages(dir.path()).empty());
    EXPECT_TRUE(list_languages(dir / "missing").empty());
}

// The language page always offers the built-in English, once, with the flag rule of the files.
TEST(LanguageList, EnglishIsOfferedWithOrWithoutItsFile) {
    test::TempDir dir;
    EXPECT_EQ(names(offered_languages(dir.path())), std::vector<std::string>{"English"});
    EXPECT_EQ(names(offered_languages(dir / "missing")), std::vector<std::string>{"English"});

    for (const char* f : {"Italiano.lng", "deutsch.lng", "Francais.lng", "English.bmp"})
        test::write_file(dir / f, "");
    auto offered = offered_languages(dir.path());
    EXPECT_EQ(names(offered), (std::vector<std::string>{"deutsch", "English", "Francais", "Italiano"}));
    // English sorts between deutsch and Francais, and it takes English.bmp as its flag even
    // without English.lng.
    EXPECT_EQ(offered[1].flag, dir / "English.bmp");
    EXPECT_EQ(names(list_languages(dir.path())),
              (std::vector<std::string>{"deutsch", "Francais", "Italiano"}));

    // Once English.lng exists, English still appears only once.
    test::write_file(dir / "English.lng", "");
    EXPECT_EQ(names(offered_languages(dir.path())),
              (std::vector<std::string>{"deutsch", "English", "Francais", "Italiano"}));
}

// A language takes <name>.bmp if that file exists, otherwise DefaultFlag.bmp if it exists,
// otherwise an empty path.
TEST(LanguageList, FlagIsTheOwnBitmapElseTheDefaultElseNone) {
    test::TempDir dir;
    for (const char* f : {"Deutsch.lng", "Italiano.lng", "Deutsch.bmp"})
        test::write_file(dir / f, "");

    auto list = list_languages(dir.path());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].flag, dir / "Deutsch.bmp");
    EXPECT_TRUE(list[1].flag.empty());

    test::write_file(dir / "DefaultFlag.bmp", "");
    list = list_languages(dir.path());
    EXPECT_EQ(list[0].flag, dir / "Deutsch.bmp");
    EXPECT_EQ(list[1].flag, dir / "DefaultFlag.bmp");
}

} // namespace
} // namespace gw
