#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gw::update {

struct BankFile {
    std::string_view name; // bank1.bin, ...
    std::span<const std::uint8_t> bytes;
};

// Writes each file whole and atomically into `bin_dir` (created when missing), in order, and stops at
// the first that cannot be written. Returns the operating system's error, naming the file.
std::optional<std::string> write_bank_files(const std::filesystem::path& bin_dir,
                                            const std::vector<BankFile>& files);

} // namespace gw::update
