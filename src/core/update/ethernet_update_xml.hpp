#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/result.hpp"
#include "core/update/update_options.hpp"

namespace gw::update {

// The Ethernet updater's parameter file: the converter's address and ports, then one operation per file
// to write (firmware images and bank files with their flash addresses), for the main processor and for
// the ESP32. File names are absolute, with the platform's separator.
std::string ethernet_update_xml(const UpdateOptions& options, std::string_view ip_address,
                                const UpdateSources& sources);

// Writes the parameter file as `program_dir`/Ethernet_Update.xml, replacing any earlier one. On failure,
// the operating system's error, naming the file.
Status write_ethernet_update_file(const std::filesystem::path& program_dir, const UpdateOptions& options,
                                  std::string_view ip_address, const UpdateSources& sources);

} // namespace gw::update
