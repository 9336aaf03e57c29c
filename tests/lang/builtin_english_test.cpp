/*
 * Checks the built-in English text table that builtin_english returns, and how LanguageTable falls
 * back to it. A list of index and text pairs pins exact texts, and a set of indexes must read as a
 * single blank. Every index from 0 to LanguageTable::Size - 1 must be non-empty and come back
 * unchanged from a UTF-8 decode and re-encode. A last test writes into a LanguageTable, resets it,
 * then reads indexes inside the range and just outside it.
 */
#include <gtest/gtest.h>

#include "core/common/encoding.hpp"
#include "core/lang/language_table.hpp"

namespace gw {
namespace {

// One expected built-in text: the table index and the exact string, with blanks and doubled
// ampersands as they stand.
struct Entry {
    int index;
    std::string_view text;
};

// Texts that are easy to get wrong: trailing blanks callers append to, doubled ampersands, double quotes
// inside a message, the system's own spellings, and texts given only as ranges.
constexpr Entry quoted[] = {
    {0, "Begin"},
    {9, "None Configuration Opened "},
    {11, "Opened Configuration of the Converter : "},
    {18, "Error! Project not Valid"},
    {35, "List of Avaliable Configurations"},
    {42, "Selected Language : "},
    {44, " / "},
    {55, " to "},
    {58, "Insert the IP Address of "},
    {123, "Set Communication"},
    {124, "Set Communication Setting"},
    {128, " BACnet "},
    {134, "Device Identifier"},
    {135, " BACnet "},
    {139, "BACnet Device Name"},
    {140, " BACnet Type "},
    {198, " M-Bus "},
    {202, "Node State value when slave device is not "},
    {203, "present"},
    {204, "Collapse"},
    {218, "Error BACnet!! PORT must be between 0 and 65535, and different from 10000 and 10001"},
    {267, "Do you want to exit without saving changes?"},
    {277, "New Node ID "},
    {291, "Nodes     "},
    {292, "Variables     "},
    {300, "Convert BCD in Integer Identification Num. "},
    {303, "Valiables List"},
    {304, "Cut after "},
    {305, "frames"},
    {308, "Enable Variable"},
    {323, "Post Operation"},
    {332,
     "Error!! The Dimension must be \"Variable Length\" if is selected the \"String\" in BACnet Data Type "},
    {333, "Error!! Post Operation must be \"None\" for this \"BACnet Data Type\""},
    {334, "Error!! Post Operation must be \"None\" for this \"Type of Data\""},
    {335, "Error!! Post Operation must be \"None\" for this type of \"VIFE\""},
    {339, "Error!! ID Node is already used "},
    {1049, "Device Instance"},
    {1055, "Network"},
    {1076, "Delete Items"},
    {1152, "BACnet description up to 32 chars"},
    {1153, "BACnet description up to 32 chars"},
    {1228, "Scan && Decode"},
    {1300, "Scan & Decode"},
    {1301, "SCAN && DECODE"},
    {1302, "Scan && Decode M-Bus Network"},
    {1314, "Option for Scan "},
    {1330,
     "Configuration saved! To do a new Scan press \"New Scan\" button otherwise press top-right \"X\" to "
     "close the page"},
    {1343, "Send Reset Application Byte must be betwwen 0 to 255 or empty"},
    {1921, "Accept FDR"},
    {1981, " Ethernet "},
    {1984, "GATEWAY"},
    {2121, "Insert the IP Address of BBMD "},
    {2125, "Error row "},
    {2126, "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {2129, "Are you sure to delete the Row number "},
    {2337, "Error M-Bus!! Extention TimeOut must be between 0 and 5000 miliseconds"},
    {2338, "Extention TimeOut ms"},
    {2344, "Reset Every 24h"},
};

// Each pair is compared byte for byte, so a dropped trailing blank, or one ampersand where two are
// expected, fails. The index is printed so the entry can be found.
TEST(BuiltinEnglish, HoldsTheQuotedTextsExactly) {
    const auto& english = builtin_english();
    for (const auto& e : quoted)
        EXPECT_EQ(english[e.index], e.text) << "index " << e.index;
}

// Positions with no text of their own read as a single blank, never as an empty string. These
// indexes sample the table up to 2599.
TEST(BuiltinEnglish, UnusedPositionsHoldABlank) {
    const auto& english = builtin_english();
    for (int index : {23, 24, 90, 127, 219, 326, 341, 1310, 2130, 2599})
        EXPECT_EQ(english[index], " ") << "index " << index;
}

TEST(BuiltinEnglish, EveryEntryIsNonEmptyValidUtf8) {
    const auto& english = builtin_english();
    for (int i = 0; i < LanguageTable::Size; ++i) {
        const auto& text = english[static_cast<std::size_t>(i)];
        EXPECT_FALSE(text.empty()) << "index " << i;
        // Decoding and re-encoding must give back the same bytes, and the test takes that as its
        // check that the entry is valid UTF-8.
        EXPECT_EQ(encode_utf8(decode_utf8(text)), text) << "index " << i;
    }
}

// set changes only this table's entry, and reset_to_builtin brings back both the English text at 9
// and the blank at 2599. Indexes -1 and Size lie outside the table, yet they still read as a blank
// instead of failing.
TEST(LanguageTable, ResetRestoresTheBuiltInTexts) {
    LanguageTable table;
    table.set(9, "Nessuna configurazione aperta ");
    table.set(2599, "x");
    table.reset_to_builtin();
    EXPECT_EQ(table[9], "None Configuration Opened ");
    EXPECT_EQ(table[2599], " ");
    EXPECT_EQ(table[-1], " ");
    EXPECT_EQ(table[LanguageTable::Size], " ");
}

} // namespace
} // namespace gw
