/*
 * Derives the EDE file name by testing the last four bytes of its UTF-8 form, in any letter case.
 */
#include "app/ede_step.hpp"

#include "common/paths.hpp"
#include "common/text.hpp"

namespace gw {

std::filesystem::path ede_file_name(const std::filesystem::path& chosen) {
    std::string name = path_utf8(chosen);
    if (name.size() >= 4 && to_upper_ascii(name.substr(name.size() - 4)) == ".CSV") return chosen;
    return utf8_path(name + ".csv");
}

} // namespace gw
