/*
 * Applies language files over the built-in English table. apply_language_text splits the text into
 * lines, and apply_line reads each STR entry and sets its index, in line order. load_language
 * resets the table and then applies the chosen language's file, or English.lng in its place.
 */
#include "lang/language_file.hpp"

#include "common/encoding.hpp"
#include "common/file_read.hpp"
#include "common/parse_int.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"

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
    // For "STR 12 = Options", "=" is at 7, so the index text is " 12", read as 12.
    auto index = parse_int(trim_view(index_text));
    if (!index || *index < 0 || *index >= LanguageTable::Size) return;

    std::string_view value = trim_view(line.substr(eq + 1));
    // An empty text leaves that index's earlier text rather than blanking it.
    if (value.empty()) return;
    if (std::size_t note = value.find(note_mark); note != std::string_view::npos) {
        value = trim_view(value.substr(0, note));
        if (value.empty()) return;
    }
    // A pilcrow may open the text, and the next one closes it, so blanks between them are kept: "¶
    // Yes ¶ old" gives " Yes ".
    if (starts_with(value, pilcrow)) value.remove_prefix(pilcrow.size());
    if (std::size_t cut = value.find(pilcrow); cut != std::string_view::npos) value = value.substr(0, cut);

    table.set(static_cast<int>(*index), std::string(value));
}

} // namespace

void apply_language_text(LanguageTable& table, std::string_view text) {
    std::size_t start = 0;
    // The <= keeps a last line without a line end. A CR LF pair yields an empty line between the
    // two, which apply_line skips.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        apply_line(table, text.substr(start, end - start));
        if (end == text.size()) break;
        start = end + 1;
    }
}

bool apply_language_file(LanguageTable& table, const std::filesystem::path& file) {
    const FileRead bytes = read_regular_file(file, MaxLanguageFileBytes);
    if (!bytes.read()) return false;
    apply_language_text(table, decode_text_file(bytes.content));
    return true;
}

std::filesystem::path language_file_path(const std::filesystem::path& language_dir, std::string_view name) {
    return language_dir / utf8_path(std::string(name) + ".lng");
}

void load_language(LanguageTable& table, const std::filesystem::path& language_dir,
                   std::string& language_name) {
    // Resetting first means no text of a previously loaded language survives.
    table.reset_to_builtin();
    std::error_code ec;
    auto file = language_file_path(language_dir, language_name);
    if (std::filesystem::is_regular_file(file, ec)) {
        apply_language_file(table, file);
        return;
    }
    // The name is changed so that the caller keeps the language actually in use; without
    // English.lng, the built-in texts stand alone.
    language_name = "English";
    auto english = language_file_path(language_dir, language_name);
    if (std::filesystem::is_regular_file(english, ec)) apply_language_file(table, english);
}

} // namespace gw
