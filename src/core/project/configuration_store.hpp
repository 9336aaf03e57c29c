#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// A configuration is a directory under PROJECTS named as the user typed it, holding one document per
// step and a "bin" subdirectory for the bank files.

// A name that stays inside PROJECTS and that Open can list again: not empty, not beginning with a dot,
// no path separators, no control characters and none of the characters Windows refuses in file names.
// Blanks are allowed anywhere.
bool is_valid_configuration_name(std::string_view name);

enum class CreateResult {
    Created,
    NameNotValid,  // text 32
    AlreadyExists, // text 31
    CannotCreate,  // text 30
};

// Creates `projects_dir`/`name` (one level) and its empty "bin" subdirectory.
CreateResult create_configuration(const std::filesystem::path& projects_dir, const std::string& name);

// Names of the configurations, in the order the file system lists them; hidden directories are left out.
// A name is the file system's bytes, whether or not they are valid UTF-8.
std::vector<std::string> list_configurations(const std::filesystem::path& projects_dir);

// Position of `name` in `list` comparing upper-cased texts, or -1.
int search_configuration(const std::vector<std::string>& list, std::string_view name);

} // namespace gw
