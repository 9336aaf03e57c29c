// Placeholder: the full table of built-in English texts replaces this file.
#include "lang/language_table.hpp"

namespace gw {

namespace {

// Builds the table once: every index first gets a one-blank text, then each index with an English
// text overwrites its own.
std::array<std::string_view, LanguageTable::Size> make_table() {
    std::array<std::string_view, LanguageTable::Size> t;
    // Indexes without a text, such as 23, 24 and 38..105, are left as a single blank rather than
    // an empty text.
    t.fill(" ");
    t[0] = "Begin";
    t[1] = "Step 1";
    t[2] = "Step 2";
    t[3] = "Step 3";
    t[4] = "Step 4";
    t[5] = "Step 5";
    t[6] = "Step 6";
    t[7] = "Step 7";
    t[8] = "Step 8";
    t[9] = "None Configuration Opened ";
    t[10] = "Use Step1 to open or create new configuration";
    t[11] = "Opened Configuration of the Converter : ";
    t[12] = "Information";
    t[13] = "Options";
    t[14] = "Close Configurator";
    t[15] = "New Configuration";
    t[16] = "Open Configuration";
    t[17] = "Update Device";
    t[18] = "Error! Project not Valid";
    t[19] = "New Version Available. Click Here for more Details";
    t[20] = "Set Communication";
    t[21] = "The File already exists! Do you want to overwrite the file?";
    t[22] = "Step 9";
    t[25] = "Create New Configuration";
    t[26] = "Create New Configuration";
    t[27] = "Name of the new Configuration";
    t[28] = "OK";
    t[29] = "Cancel";
    t[30] = "Error! Name project is not valid";
    t[31] = "Error! Name project is not valid because directory already exists";
    t[32] = "Error! Name Project is not valid";
    t[33] = "Open Configuration";
    t[34] = "Open an Existing Configuration";
    t[35] = "List of Avaliable Configurations";
    t[36] = "OK";
    t[37] = "Cancel";
    t[106] = "M-Bus";
    t[1228] = "Scan && Decode";
    t[1277] = "BACnet EDE File";
    t[1278] = "M_Bus network configuration already exists for this configuration. Do you want to continue?";
    t[1919] = "Set BDT Access";
    return t;
}

} // namespace

const std::array<std::string_view, LanguageTable::Size>& builtin_english() {
    // A function-local static, so the table is built on the first call and every later call
    // returns the same array. Its views point at string literals, which stay valid for the whole
    // run.
    static const auto table = make_table();
    return table;
}

} // namespace gw
