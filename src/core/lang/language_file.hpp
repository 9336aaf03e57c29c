#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/common/result.hpp"
#include "core/lang/language_table.hpp"

namespace gw {

// Applies the entries of a language file, already decoded to UTF-8, over the table. Lines that are not
// entries, or malformed entries, are skipped one by one.
void apply_language_text(LanguageTable& table, std::string_view utf8_text);

// A language file's text decoded to UTF-8 (encoding from its byte-order mark, Windows-1252 without one).
// It fails when the file is no regular file, cannot be read or is larger than any language file
// (MaxLanguageFileBytes).
Loaded<std::string> read_language_file(const std::filesystem::path& file);

// The language load: the built-in English texts, then the file of `language_name` in `language_dir`.
// Gives the language in use: `language_name`, or "English" when that language has no file (Missing), and
// English.lng then applies if present. A file that cannot be read fails with its message, and the
// built-in texts stay.
Loaded<std::string> load_language(LanguageTable& table, const std::filesystem::path& language_dir,
                                  const std::string& language_name);

// The path of a language's file.
std::filesystem::path language_file_path(const std::filesystem::path& language_dir, std::string_view name);

} // namespace gw
