#pragma once

#include <filesystem>

namespace gw {

// The name the EDE file is written under: ".csv" is appended unless the chosen name already ends in
// ".CSV" in any letter case.
std::filesystem::path ede_file_name(const std::filesystem::path& chosen);

} // namespace gw
