#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace gw {

// Caps on what a reader takes in, each far above what any valid file of its kind holds, so that a
// damaged or hostile file is refused before it is read into memory.
inline constexpr std::uintmax_t MaxDocumentBytes = 256u << 20; // project documents, settings
inline constexpr std::uintmax_t MaxLanguageFileBytes = 16u << 20;

struct FileRead {
    enum class Status { Read, Missing, Failed };
    Status status = Status::Missing;
    std::string content; // when Read
    std::string error;   // when Failed: one line naming the file

    bool read() const { return status == Status::Read; }
};

// Reads a whole regular file of at most `max_bytes`. A directory, a FIFO, a device or a larger file is
// refused with an error naming it; nothing waits on a FIFO and nothing larger than the cap is kept.
FileRead read_regular_file(const std::filesystem::path& path, std::uintmax_t max_bytes);

// Reads a whole regular file of at most MaxDocumentBytes. Nothing when it is missing, is no regular
// file, is larger, or cannot be read; read_regular_file tells which.
std::optional<std::string> read_file(const std::filesystem::path& path);

} // namespace gw
