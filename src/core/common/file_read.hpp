#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/common/result.hpp"

namespace gw {

// Caps on what a reader takes in, each far above what any valid file of its kind holds, so that a
// damaged or hostile file is refused before it is read into memory.
inline constexpr std::uintmax_t MaxDocumentBytes = 256u << 20; // project documents, settings
inline constexpr std::uintmax_t MaxLanguageFileBytes = 16u << 20;

// Reads a whole regular file of at most `max_bytes`. A directory, a FIFO, a device or a larger file is
// refused with a message naming it; nothing waits on a FIFO and nothing larger than the cap is kept.
Loaded<std::string> read_regular_file(const std::filesystem::path& path, std::uintmax_t max_bytes);

// The same for a file of at most MaxDocumentBytes.
Loaded<std::string> read_file(const std::filesystem::path& path);

} // namespace gw
