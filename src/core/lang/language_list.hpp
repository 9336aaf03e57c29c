#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gw {

struct LanguageEntry {
    std::string name;           // file name without ".lng"
    std::filesystem::path flag; // its flag picture, the default flag, or empty for none
};

// The language files of `language_dir`, sorted by name ignoring letter case. Directories, read-only
// files and links are not listed.
std::vector<LanguageEntry> list_languages(const std::filesystem::path& language_dir);

// The name of the built-in texts, which need no file.
inline constexpr const char* BuiltinLanguageName = "English";

// The languages the language page offers: the files of `language_dir`, and English even without a file
// of its own, so that the built-in texts can always be chosen again. Sorted as list_languages.
std::vector<LanguageEntry> offered_languages(const std::filesystem::path& language_dir);

} // namespace gw
