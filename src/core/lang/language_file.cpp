/*
 * Loads a language file into a LanguageTable. load_language first resets the table to the built-in
 * English texts. It then picks the named language's file, or English.lng when that has none.
 * read_language_file returns the file decoded to UTF-8, and apply_language_text splits that text
 * at CR and LF and passes each line to apply_line. apply_line checks the index and strips notes
 * and pilcrows. Only lines that parse change the table, so every other index keeps its built-in
 * text.
 */
#include "core/lang/language_file.hpp"

#include "core/common/encoding.hpp"
#include "core/common/file_read.hpp"
#include "core/common/parse_int.hpp"
#include "core/common/paths.hpp"
#include "core/common/text.hpp"

namespace gw {

namespace {

constexpr std::string_view pilcrow = "\xC2\xB6"; // U+00B6 in UTF-8
constexpr std::string_view note_mark = "/#/";

void apply_line(LanguageTable& table, std::string_view raw) {
    std::string_view line = trim_view(raw);
    if (!starts_with(line, "STR")) return;

    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    // The index runs from the fourth character up to the character before "=" (the blank of the entry
    // form), so a line written without that blank loses its index's last digit.
    std::string_view index_text = eq >= 4 ? line.substr(3, eq - 4) : std::string_view();
    // For "STR11 =x" the "=" sits at 6, so the index text is "11"; a failed parse, a negative
    // index or one at or past Size drops the line.
    auto index = parse_int(trim_view(index_text));
    if (!index || *index < 0 || *index >= LanguageTable::Size) return;

    std::string_view value = trim_view(line.substr(eq + 1));
    if (value.empty()) return;
    // Notes are cut before pilcrows are handled; a line holding only a note keeps the built-in
    // text.
    if (std::size_t note = value.find(note_mark); note != std::string_view::npos) {
        value = trim_view(value.substr(0, note));
        if (value.empty()) return;
    }
    // "¶ x ¶" gives " x ", and "¶¶" gives an empty text, which the empty check above could not
    // catch.
    if (starts_with(value, pilcrow)) value.remove_prefix(pilcrow.size());
    if (std::size_t cut = value.find(pilcrow); cut != std::string_view::npos) value = value.substr(0, cut);

    table.set(static_cast<int>(*index), std::string(value));
}

} // namespace

void apply_language_text(LanguageTable& table, std::string_view text) {
    std::size_t start = 0;
    // CR LF yields an empty piece between the two, which apply_line skips because it lacks "STR".
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        apply_line(table, text.substr(start, end - start));
        // Stopping at the last piece keeps start from running past the end.
        if (end == text.size()) break;
        start = end + 1;
    }
}

Loaded<std::string> read_language_file(const std::filesystem::path& file) {
    const Loaded<std::string> bytes = read_regular_file(file, MaxLanguageFileBytes);
    if (!bytes.found()) return bytes;
    return Loaded<std::string>::read(decode_text_file(bytes.value()));
}

std::filesystem::path language_file_path(const std::filesystem::path& language_dir, std::string_view name) {
    return language_dir / utf8_path(std::string(name) + ".lng");
}

Loaded<std::string> load_language(LanguageTable& table, const std::filesystem::path& language_dir,
                                  const std::string& language_name) {
    table.reset_to_builtin();
    std::error_code ec;
    std::string in_use = language_name;
    auto file = language_file_path(language_dir, in_use);
    // A directory named like a language file is no language file.
    const bool named = std::filesystem::is_regular_file(file, ec);
    // When neither file exists, the table keeps the built-in texts just set.
    if (!named) {
        in_use = "English";
        file = language_file_path(language_dir, in_use);
        if (!std::filesystem::is_regular_file(file, ec)) return Loaded<std::string>::missing(in_use);
    }
    const Loaded<std::string> text = read_language_file(file);
    // The table was already reset, so an unreadable file leaves the built-in texts.
    if (!text.found()) return Loaded<std::string>::unread(text, in_use);
    apply_language_text(table, text.value());
    // Missing still names "English" even when English.lng was applied.
    return named ? Loaded<std::string>::read(in_use) : Loaded<std::string>::missing(in_use);
}

} // namespace gw
