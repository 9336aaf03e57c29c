/*
 * Lists the language files of a directory. language_file_names collects regular, writable files
 * ending in ".lng" (in any letter case) and judges each by its link status, so links are left out.
 * entries sorts the names case-insensitively and attaches a flag picture to each.
 * offered_languages adds English when no file is named exactly English.lng. An error while reading
 * the directory ends the listing with the names gathered so far.
 */
#include "core/lang/language_list.hpp"

#include <algorithm>

#include "core/common/paths.hpp"
#include "core/common/text.hpp"

namespace gw {

namespace fs = std::filesystem;

namespace {

bool is_read_only(const fs::file_status& st) {
    using fs::perms;
    // A single write bit for owner, group or others keeps the file listed.
    return (st.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) ==
           perms::none;
}

fs::path flag_for(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    fs::path own = dir / utf8_path(name + ".bmp");
    // Search order: "<name>.bmp", then DefaultFlag.bmp, else an empty path.
    if (fs::is_regular_file(own, ec)) return own;
    fs::path fallback = dir / "DefaultFlag.bmp";
    if (fs::is_regular_file(fallback, ec)) return fallback;
    return {};
}

bool name_before(const std::string& a, const std::string& b) {
    return to_upper_ascii(a) < to_upper_ascii(b);
}

std::vector<std::string> language_file_names(const fs::path& language_dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(language_dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        std::error_code sec;
        fs::file_status link = e.symlink_status(sec);
        if (sec || !fs::is_regular_file(link) || is_read_only(link)) continue;
        std::string file = path_utf8(e.path().filename());
        // "Deutsch.LNG" gives the name "Deutsch".
        if (file.size() < 4 || to_upper_ascii(file.substr(file.size() - 4)) != ".LNG") continue;
        names.push_back(file.substr(0, file.size() - 4));
    }
    return names;
}

std::vector<LanguageEntry> entries(const fs::path& language_dir, std::vector<std::string> names) {
    // Stable, so names equal apart from case keep their directory order.
    std::stable_sort(names.begin(), names.end(), name_before);
    std::vector<LanguageEntry> out;
    out.reserve(names.size());
    for (auto& n : names)
        out.push_back({n, flag_for(language_dir, n)});
    return out;
}

} // namespace

std::vector<LanguageEntry> list_languages(const fs::path& language_dir) {
    return entries(language_dir, language_file_names(language_dir));
}

std::vector<LanguageEntry> offered_languages(const fs::path& language_dir) {
    std::vector<std::string> names = language_file_names(language_dir);
    // The language load finds a language's file by its exact name, so only English.lng stands for English.
    if (std::find(names.begin(), names.end(), BuiltinLanguageName) == names.end())
        names.push_back(BuiltinLanguageName);
    return entries(language_dir, std::move(names));
}

} // namespace gw
