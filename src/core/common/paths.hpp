#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gw {

// Paths are built from UTF-8 texts (configuration names, file names typed by the user) and shown
// back as UTF-8, whatever the platform's native path encoding.
inline std::filesystem::path utf8_path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string path_utf8(const std::filesystem::path& p) {
    std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

} // namespace gw
