#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/common/result.hpp"

namespace gw {

// The user settings kept between runs in Gatewright.xml beside the program.
struct Settings {
    std::string ProjectName;
    std::string LastIpAddress = "192.168.2.205";
    std::string LanguageName = "English";
    bool EnableInternet = false;
    bool EnableUpdate = false;
    bool EnableJumpFieldTables = false;
    bool DoubleClickAutoSize = false;
};

// Reads the settings file. A missing file gives the defaults; one that cannot be read fails with its
// message and the defaults. Each value is read on its own and a missing element gives that value's
// default.
Loaded<Settings> read_settings(const std::filesystem::path& file);

// Writes the whole file. What the file on disk holds beyond these settings (elements and attributes
// another version of the program wrote, comments) is carried into the new one in its place. On failure,
// the operating system's error.
Status write_settings(const std::filesystem::path& file, const Settings& settings);

} // namespace gw
