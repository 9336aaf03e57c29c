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

} // namespace gw
