#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

// Writes `content` to `path` atomically: a temporary file in the same directory is written, flushed to
// disk and renamed over the old file. On failure the old file is intact and the temporary file removed.
// Returns the operating system's error, naming the file, or nothing on success.
std::optional<std::string> write_file_atomic(const std::filesystem::path& path, std::string_view content);

// Reads a whole file. Returns nothing when it cannot be opened or read.
std::optional<std::string> read_file(const std::filesystem::path& path);

} // namespace gw
