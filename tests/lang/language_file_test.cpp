/*
 * Tests how language file text becomes LanguageTable entries and how language files are found and
 * read. apply_language_text takes text already in UTF-8 and applies it line by line.
 * read_language_file turns a file's bytes into that text, following a byte-order mark, and in
 * these cases reads bytes without one as Windows-1252. load_language starts over from the built-in
 * texts, picks the named file or else English.lng, and returns the name in effect. Checks compare
 * the whole table against builtin_english, so an entry changed by mistake shows up.
 */
#include <optional>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/common/encoding.hpp"
#include "core/common/file_read.hpp"
#include "core/lang/language_file.hpp"
#include "support/temp_dir.hpp"

namespace gw {
namespace {

namespace fs = std::filesystem;

// "¶" in UTF-8.
#define PIL "\xC2\xB6"

// Every entry except `index` must hold its built-in text; `index` must hold `text`.
::testing::AssertionResult only_entry_changed(const LanguageTable& table, std::optional<int> index,
                                              std::string_view text = {}) {
    // Walks the whole table and stops at the first mismatch, reporting its index and both texts.
    // With no index, every entry must hold its built-in text and text goes unused.
    const auto& english = builtin_english();
    for (int i = 0; i < LanguageTable::Size; ++i) {
        std::string_view want = (index && i == *index) ? text : english[static_cast<std::size_t>(i)];
        if (table[i] != want)
            return ::testing::AssertionFailure()
                   << "entry " << i << " is \"" << table[i] << "\", expected \"" << want << "\"";
    }
    return ::testing::AssertionSuccess();
}

// One input line with its expected effect: the entry that changes and the text it must hold. With
// no index, the table must stay wholly built-in.
struct LineCase {
    const char* line;
    std::optional<int> index; // the entry that changes, or none
    const char* text;
};

// Traced from these cases, blanks and tabs around the value are trimmed and everything from "/#/"
// on is dropped. A text between pilcrows keeps its inner blanks: PIL " " PIL gives " ", while a
// single pilcrow cuts the text, so "Passo" PIL "5" gives "Passo". A value that trims to nothing
// leaves the entry alone. The prefix must be upper-case STR, followed by an index from 0 to 2599.
const LineCase line_cases[] = {
    {"STR12 =Informazioni", 12, "Informazioni"},
    // The character before "=" is taken for the blank of the entry form, so the index loses a digit.
    {"STR12=Informazioni", 1, "Informazioni"},
    {"STR123=Imposta", 12, "Imposta"},
    {"STR 7 =Passo 7", 7, "Passo 7"},
    {" \t STR5 =  Passo 5 \t ", 5, "Passo 5"},
    {"STR5 =a = b", 5, "a = b"},
    {"STR5 =Passo 5 /#/ label of step 5", 5, "Passo 5"},
    {"STR5 =Passo 5/#/a/#/b", 5, "Passo 5"},
    {"STR5 =", std::nullopt, ""},
    {"STR5 =   \t", std::nullopt, ""},
    {"STR5 = /#/ only a note", std::nullopt, ""},
    {"STR5 =" PIL " " PIL, 5, " "},
    {"STR5 =" PIL PIL, 5, ""},
    {"STR5 =" PIL "  Passo 5 " PIL " rest", 5, "  Passo 5 "},
    {"STR5 =" PIL "Passo 5", 5, "Passo 5"},
    {"STR5 =Passo" PIL "5", 5, "Passo"},
    // The note is cut before the pilcrows are looked at.
    {"STR5 =" PIL " a /#/ b" PIL, 5, " a"},
    {"STR2599 =last", 2599, "last"},
    {"STR2600 =out of range", std::nullopt, ""},
    {"STR-1 =negative", std::nullopt, ""},
    {"STR99999999999999999999 =overflow", std::nullopt, ""},
    {"STRx =not a number", std::nullopt, ""},
    {"STR =no index", std::nullopt, ""},
    {"STR=no index", std::nullopt, ""},
    {"STR5 no equals sign", std::nullopt, ""},
    {"str5 =lower case", std::nullopt, ""},
    {"Str5 =mixed case", std::nullopt, ""},
    {"; STR5 =commented out", std::nullopt, ""},
    {"", std::nullopt, ""},
};

// Each case starts from a fresh table, so one line's effect cannot hide another's.
TEST(LanguageFileLines, EachLineByTheReaderRules) {
    for (const auto& c : line_cases) {
        LanguageTable table;
        apply_language_text(table, c.line);
        EXPECT_TRUE(only_entry_changed(table, c.index, c.text)) << "line: " << c.line;
    }
}

TEST(LanguageFileLines, LaterLineWinsAndBadLinesDoNotStopTheRest) {
    LanguageTable table;
    // Lines are split on CR LF. The second STR0 line replaces the first, and the out-of-range and
    // malformed lines are skipped without ending the loop, so entry 2 keeps its built-in "Step 2".
    apply_language_text(table, "header without entries\r\n"
                               "STR0 =Inizio\r\n"
                               "STR2600 =ignored\r\n"
                               "STR1 broken\r\n"
                               "STR0 =Avvio\r\n"
                               "STR1 =Passo 1");
    EXPECT_EQ(table[0], "Avvio");
    EXPECT_EQ(table[1], "Passo 1");
    EXPECT_EQ(table[2], "Step 2");
}

TEST(LanguageFileLines, FileWithoutEntriesKeepsEnglish) {
    LanguageTable table;
    // Only lines of the STR<index> = form count. "S T R 0", with blanks inside the prefix, is not
    // one, so the file changes nothing.
    apply_language_text(table, "Deutsch\r\n\r\nTranslated by nobody\r\nS T R 0 = x\r\n");
    EXPECT_TRUE(only_entry_changed(table, std::nullopt));
}

// UTF-16 with a byte-order mark, from UTF-8.
std::string utf16(std::string_view utf8, bool big_endian) {
    // Writes the mark FE FF or FF FE, then one 16-bit unit per code point, high byte first when
    // big_endian is set. Code points from U+10000 up become a surrogate pair. For U+1F600, cp -
    // 0x10000 = 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](char32_t u) {
        char hi = char(u >> 8), lo = char(u & 0xFF);
        out += big_endian ? hi : lo;
        out += big_endian ? lo : hi;
    };
    for (char32_t cp : decode_utf8(utf8)) {
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

TEST(LanguageFileEncodings, ByteOrderMarkOrWindows1252) {
    // "é€" and, where the encoding can hold it, a character outside the Basic Multilingual Plane.
    const std::string wide = "STR0 =\xC3\xA9\xE2\x82\xAC \xF0\x9F\x98\x80\r\nSTR1 =Passo 1\r\n";
    const std::string wide_text = "\xC3\xA9\xE2\x82\xAC \xF0\x9F\x98\x80";
    // Each variant carries the same two lines. Entries 0 and 1 must come out as UTF-8 whatever the
    // encoding and line ending, and entry 2 stays built-in. In Windows-1252, 0xE9 is é, 0x80 is €
    // and 0xB6 is the pilcrow, which is why text0 holds the UTF-8 forms and the pilcrow case
    // yields " x ".
    const struct {
        const char* name;
        std::string bytes;
        std::string text0;
    } cases[] = {
        {"UTF-8 with BOM", std::string(utf8_bom) + wide, wide_text},
        {"UTF-8 with BOM, LF", std::string(utf8_bom) + "STR0 =\xC3\xA9\nSTR1 =Passo 1\n", "\xC3\xA9"},
        {"UTF-16 LE", utf16(wide, false), wide_text},
        {"UTF-16 BE", utf16(wide, true), wide_text},
        {"Windows-1252", "STR0 =\xE9\x80\r\nSTR1 =Passo 1\r\n", "\xC3\xA9\xE2\x82\xAC"},
        {"Windows-1252, LF", "STR0 =\xE9\x80\nSTR1 =Passo 1", "\xC3\xA9\xE2\x82\xAC"},
        {"Windows-1252, CR", "STR0 =\xE9\x80\rSTR1 =Passo 1\r", "\xC3\xA9\xE2\x82\xAC"},
        {"Windows-1252 pilcrows", "STR0 =\xB6 x \xB6\r\nSTR1 =Passo 1", " x "},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        fs::path file = dir / "Italiano.lng";
        // Each case overwrites the same file name, so every read sees only that case's bytes.
        test::write_file(file, c.bytes);
        LanguageTable table;
        const Loaded<std::string> text = read_language_file(file);
        ASSERT_TRUE(text.found()) << c.name << ": " << text.message();
        apply_language_text(table, text.value());
        EXPECT_EQ(table[0], c.text0) << c.name;
        EXPECT_EQ(table[1], "Passo 1") << c.name;
        EXPECT_EQ(table[2], "Step 2") << c.name;
    }
}

// A directory, a FIFO and a file one byte over MaxLanguageFileBytes each count as failed, and
// their messages name the file. A path that does not exist is absent, not failed.
TEST(LanguageFileEncodings, MissingUnreadableOrOversizedFileIsNotRead) {
    test::TempDir dir;
    fs::create_directory(dir / "folder.lng");
    ASSERT_EQ(::mkfifo((dir / "fifo.lng").c_str(), 0600), 0); // must not wait for a writer
    test::write_file(dir / "huge.lng", "STR3 =huge\n");
    fs::resize_file(dir / "huge.lng", MaxLanguageFileBytes + 1); // sparse
    EXPECT_TRUE(read_language_file(dir / "none.lng").absent());
    for (const char* name : {"folder.lng", "fifo.lng", "huge.lng"}) {
        const Loaded<std::string> text = read_language_file(dir / name);
        EXPECT_TRUE(text.failed()) << name;
        EXPECT_NE(text.message().find(name), std::string::npos) << text.message();
    }
}

// A fixture with a temporary language directory and a table that already differs from English at
// entry 2. Every test thereby also checks that load_language starts over from the built-in texts.
struct LoadLanguage : ::testing::Test {
    test::TempDir dir;
    LanguageTable table;
    LoadLanguage() {
        // Whatever a previous language left behind must go.
        table.set(2, "left over");
    }
    void write(const char* name, std::string_view content) { test::write_file(dir / name, content); }
};

TEST_F(LoadLanguage, AppliesTheNamedLanguageOverEnglish) {
    write("Italiano.lng", "STR0 =Inizio\r\n");
    // The named file wins even though English.lng exists, and it is applied over the built-in
    // texts, not over English.lng.
    write("English.lng", "STR1 =not this one\r\n");
    std::string name = "Italiano";
    name = load_language(table, dir.path(), name).value();
    EXPECT_EQ(name, "Italiano");
    EXPECT_TRUE(only_entry_changed(table, 0, "Inizio"));
}

TEST_F(LoadLanguage, MissingLanguageFallsBackToEnglishFile) {
    // An unknown name gives English, and English.lng is then applied the way the named file would
    // have been.
    write("English.lng", "STR0 =Start\r\n");
    std::string name = "Klingon";
    name = load_language(table, dir.path(), name).value();
    EXPECT_EQ(name, "English");
    EXPECT_TRUE(only_entry_changed(table, 0, "Start"));
}

TEST_F(LoadLanguage, NoFileAtAllGivesTheBuiltInTexts) {
    std::string name = "Klingon";
    name = load_language(table, dir.path(), name).value();
    EXPECT_EQ(name, "English");
    EXPECT_TRUE(only_entry_changed(table, std::nullopt));

    // An empty name is handled like an unknown one.
    name = "";
    name = load_language(table, dir.path(), name).value();
    EXPECT_EQ(name, "English");
}

TEST_F(LoadLanguage, DirectoryNamedLikeALanguageFileIsNotOne) {
    // A directory that carries the language's file name counts as no file, so English is chosen.
    // With no English.lng present, nothing changes.
    fs::create_directories(dir / "Italiano.lng");
    std::string name = "Italiano";
    name = load_language(table, dir.path(), name).value();
    EXPECT_EQ(name, "English");
    EXPECT_TRUE(only_entry_changed(table, std::nullopt));
}

// An unreadable file of the named language is told (by name), and the built-in texts stay; a missing one
// is no failure.
TEST_F(LoadLanguage, AnUnreadableLanguageFileFailsAndKeepsTheBuiltInTexts) {
    write("Italiano.lng", "STR0 =Inizio\r\n");
    fs::resize_file(dir / "Italiano.lng", MaxLanguageFileBytes + 1); // sparse
    write("English.lng", "STR0 =Start\r\n");
    const Loaded<std::string> italian = load_language(table, dir.path(), "Italiano");
    EXPECT_TRUE(italian.failed());
    EXPECT_NE(italian.message().find("Italiano.lng"), std::string::npos) << italian.message();
    // A failed read still returns the requested name rather than English, and English.lng is not
    // applied in its place, unlike when the file is missing.
    EXPECT_EQ(italian.value(), "Italiano");
    EXPECT_TRUE(only_entry_changed(table, std::nullopt));

    const Loaded<std::string> klingon = load_language(table, dir.path(), "Klingon");
    EXPECT_TRUE(klingon.absent());
    EXPECT_EQ(klingon.value(), "English");
}

// A language directory that does not exist counts as holding no files.
TEST_F(LoadLanguage, MissingLanguageDirectory) {
    std::string name = "Italiano";
    name = load_language(table, dir / "nowhere", name).value();
    EXPECT_EQ(name, "English");
    EXPECT_TRUE(only_entry_changed(table, std::nullopt));
}

TEST(ExampleLanguage, SampleForTranslatorsLoads) {
    // Reads the sample found under GW_EXAMPLES_DIR/LANGUAGE, which must begin with the UTF-8
    // byte-order mark.
    const fs::path dir = fs::path(GW_EXAMPLES_DIR) / "LANGUAGE";
    ASSERT_EQ(test::read_file(dir / "Italiano.lng").substr(0, 3), utf8_bom);

    LanguageTable table;
    std::string name = "Italiano";
    name = load_language(table, dir, name).value();
    EXPECT_EQ(name, "Italiano");
    EXPECT_EQ(table[0], "Inizio");
    EXPECT_EQ(table[9], "Nessuna configurazione aperta ");
    EXPECT_EQ(table[11], "Configurazione aperta del convertitore : ");
    EXPECT_EQ(table[21], "Il file esiste gi\xC3\xA0! Vuoi sovrascriverlo?");
    EXPECT_EQ(table[25], "Crea nuova configurazione");
    EXPECT_EQ(table[1228], "Scansione && decodifica");
    EXPECT_EQ(table[123], "Set Communication"); // not translated in the sample
}

} // namespace
} // namespace gw
