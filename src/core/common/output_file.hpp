#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/result.hpp"

namespace gw {

// Writes a program's output file. A regular file, or a symbolic link to one, is replaced atomically as
// write_file_atomic does (the link stays, the file keeps its permission bits). Anything else that exists
// at the path (a FIFO, a terminal, a device) is written to directly and never replaced; a directory is
// refused. On failure, the operating system's error naming the file.
Status write_output_file(const std::filesystem::path& path, std::string_view content);

} // namespace gw
