#include <sstream>

#include <gtest/gtest.h>

#include "core/common/encoding.hpp"
#include "core/lang/language_file.hpp"
#include "core/lang/language_template.hpp"

namespace gw {
namespace {

#define PIL "\xC2\xB6"

// Loads a template over a table whose every entry was overwritten first, so that an entry the template
// fails to set shows up.
LanguageTable load_over_scribbled(const std::string& file_bytes) {
    LanguageTable table;
    for (int i = 0; i < LanguageTable::Size; ++i)
        table.set(i, "scribble");
    apply_language_text(table, decode_text_file(file_bytes));
    return table;
}

TEST(LanguageTemplate, LoadingItBackGivesEveryBuiltInText) {
    const LanguageTable english;
    const LanguageTable loaded = load_over_scribbled(language_template(english));
    for (int i = 0; i < LanguageTable::Size; ++i)
        EXPECT_EQ(loaded[i], english[i]) << "index " << i;
}

TEST(LanguageTemplate, FileLayout) {
    const std::string file = language_template(LanguageTable{});
    ASSERT_EQ(file.substr(0, 3), utf8_bom);

    // CR LF everywhere, the last line too.
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\n') {
            ASSERT_TRUE(i > 0 && file[i - 1] == '\r') << "bare LF at " << i;
        }
        if (file[i] == '\r') {
            ASSERT_TRUE(i + 1 < file.size() && file[i + 1] == '\n') << "bare CR at " << i;
        }
    }

    // A header that the reader passes over, then one entry per index in order.
    std::istringstream in(file.substr(3));
    std::string line;
    int next = 0;
    bool header = true;
    while (std::getline(in, line)) {
        line.pop_back(); // the CR
        if (line.rfind("STR", 0) != 0) {
            EXPECT_TRUE(header) << "stray line after the entries began: " << line;
            continue;
        }
        header = false;
        EXPECT_EQ(line.rfind("STR" + std::to_string(next) + " =", 0), 0u) << line;
        ++next;
    }
    EXPECT_EQ(next, LanguageTable::Size);

    for (const char* entry : {"\r\nSTR0 =Begin\r\n", "\r\nSTR9 =" PIL "None Configuration Opened " PIL "\r\n",
                              "\r\nSTR23 =" PIL " " PIL "\r\n", "\r\nSTR1228 =Scan && Decode\r\n",
                              "\r\nSTR1330 =Configuration saved! To do a new Scan press \"New Scan\" button "
                              "otherwise press top-right \"X\" to close the page\r\n"})
        EXPECT_NE(file.find(entry), std::string::npos) << entry;
}

TEST(LanguageTemplate, TextsTheReaderWouldAlter) {
    LanguageTable table;
    const struct {
        int index;
        const char* text;
    } kept[] = {
        {0, ""},
        {1, " "},
        {2, "  leading"},
        {3, "trailing\t"},
        {4, "a = b"},
        {5, "\xC3\xA9\xE2\x82\xAC \xF0\x9F\x98\x80"},
        {6, "STR7 =not an entry"},
        {7, "/#"},
    };
    for (const auto& k : kept)
        table.set(k.index, k.text);

    // No language file can carry these: the reader cuts at "/#/" and at a pilcrow, and splits lines.
    // Their lines carry no text, so the built-in text stays.
    const int unwritable[] = {10, 11, 12, 13};
    table.set(10, "a /#/ b");
    table.set(11, "a" PIL "b");
    table.set(12, "two\r\nlines");
    table.set(13, "bad \xFF byte");

    const std::string file = language_template(table);
    LanguageTable loaded;
    apply_language_text(loaded, decode_text_file(file));
    for (const auto& k : kept)
        EXPECT_EQ(loaded[k.index], k.text) << "index " << k.index;
    for (int i : unwritable)
        EXPECT_EQ(loaded[i], builtin_english()[static_cast<std::size_t>(i)]) << "index " << i;
    EXPECT_EQ(file.find("two\r\nlines"), std::string::npos);
}

} // namespace
} // namespace gw
