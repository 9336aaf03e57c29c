#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gw::cli {

// Writes a command's OUTPUT: "-" is standard output; anything else as write_output_file does (a FIFO or
// a device is written, never replaced; a link's target is replaced; a replaced file keeps its mode).
// Prints the error and returns 1 on failure, 0 on success.
int write_output(const std::string& output, std::string_view content);

// The configuration's name is its directory's name, whatever way the directory was written ("dir/", ".").
std::string directory_name(const std::filesystem::path& dir);

// A message of several lines as the one line the CLI prints.
std::string one_line(std::string_view message);

} // namespace gw::cli
