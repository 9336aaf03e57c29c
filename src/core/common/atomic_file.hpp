#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/file_read.hpp"
#include "core/common/result.hpp"

namespace gw {

// Writes `content` to `path` atomically: a temporary file in the same directory is written, flushed to
// disk and renamed over the old file. On failure the old file is intact and the temporary file removed.
// A symbolic link is followed and its target replaced; a replaced file keeps its permission bits (and its
// owner where the system allows). A read-only file is refused, never replaced. An existing directory, FIFO or
// device is refused, never replaced. The file is held (DocumentLock) while it is written, so saves of one
// file never overlap; temporary files that an earlier failed or killed save of the same file left behind are
// removed, never those of a live save. On failure, the operating system's error, naming the file.
Status write_file_atomic(const std::filesystem::path& path, std::string_view content);

struct FileToWrite {
    std::filesystem::path path;
    std::string_view content;
};

// Writes files that only make sense together as one set: every file goes to its temporary first, and the
// old files are replaced only when all of them are complete. When anything fails, the temporaries are
// removed and every old file is kept as it was. Same rules per file as write_file_atomic.
Status write_files_atomic(std::span<const FileToWrite> files);

// Whether the file at `path` may not be written: no write permission for us, or no write bit at all (which
// the file's owner set, and which a privileged user would otherwise write through).
bool is_read_only(const std::filesystem::path& path);

// The file `path` finally names once symbolic links are followed (a link's relative target counts from
// the link's directory). Nothing when the links loop or go too deep.
std::optional<std::filesystem::path> follow_links(const std::filesystem::path& path);

} // namespace gw
