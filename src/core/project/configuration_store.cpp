/*
 * Checks, creates, lists and looks up configuration directories under the projects folder. A name
 * is checked before a directory is made from it. search_configuration finds a name, ignoring ASCII
 * case, in a list such as the one list_configurations returns.
 */
#include "core/project/configuration_store.hpp"

#include "core/common/paths.hpp"
#include "core/common/text.hpp"
#include "core/project/configuration_files.hpp"

namespace gw {

namespace fs = std::filesystem;

bool is_valid_configuration_name(std::string_view name) {
    // A leading dot also covers "." and ".."; such a directory is hidden, so Open could never list it.
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        auto b = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above pass, so names in UTF-8 are allowed.
        if (b < 0x20 || b == 0x7F) return false;
        switch (c) {
        case '/':
        case '\\':
        case '<':
        case '>':
        case ':':
        case '"':
        case '|':
        case '?':
        case '*':
            return false;
        default:
            break;
        }
    }
    return true;
}

CreateResult create_configuration(const fs::path& projects_dir, const std::string& name) {
    if (!is_valid_configuration_name(name)) return CreateResult::NameNotValid;
    const fs::path dir = projects_dir / utf8_path(name);
    std::error_code ec;
    if (fs::exists(dir, ec)) return CreateResult::AlreadyExists;
    // Either a false result or a set error code counts as failure. The "bin" folder is only tried
    // once the configuration's own folder exists.
    if (!fs::create_directory(dir, ec) || ec) return CreateResult::CannotCreate;
    fs::create_directories(dir / BankDirName, ec); // a failure here is not reported
    return CreateResult::Created;
}

std::vector<std::string> list_configurations(const fs::path& projects_dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // A read error ends the loop quietly, so the names gathered up to then are returned.
    for (fs::directory_iterator it(projects_dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        if (!it->is_directory(sec) || sec) continue;
        std::string name = path_utf8(it->path().filename());
        if (name.empty() || name.front() == '.') continue; // hidden
        names.push_back(std::move(name));
    }
    return names;
}

int search_configuration(const std::vector<std::string>& list, std::string_view name) {
    const std::string wanted = to_upper_ascii(name);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (to_upper_ascii(list[i]) == wanted) return static_cast<int>(i);
    return -1;
}

} // namespace gw
