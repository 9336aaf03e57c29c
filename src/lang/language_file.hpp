#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "lang/language_table.hpp"

namespace gw {

// Applies the entries of a language file, already decoded to UTF-8, over the table. Lines that are not
// entries, or malformed entries, are skipped one by one.
void apply_language_text(LanguageTable& table, std::string_view utf8_text);

// Reads a language file (encoding from its byte-order mark, Windows-1252 without one) and applies it.
// Returns false when the file cannot be read, is no regular file or is larger than any language file
// (MaxLanguageFileBytes); the table is then unchanged.
bool apply_language_file(LanguageTable& table, const std::filesystem::path& file);

// The language load: the built-in English texts, then the file of `language_name` in `language_dir`.
// When that file is missing, `language_name` becomes "English" and English.lng applies if present.
void load_language(LanguageTable& table, const std::filesystem::path& language_dir,
                   std::string& language_name);

// The path of a language's file.
std::filesystem::path language_file_path(const std::filesystem::path& language_dir, std::string_view name);

} // namespace gw
