#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.hpp"

namespace gw::update {

struct BankFile {
    std::string_view name; // bank1.bin, ...
    std::span<const std::uint8_t> bytes;
};

// Writes the files into `bin_dir` (created when missing, its parent never) as one set: the old files are
// replaced only when every new one is complete, and on any failure all of them stay as they were, so a
// device never receives a mix of two builds. A bank file that is not part of the set (bank2.bin of an
// earlier build of another BACnet type) is removed. The set's manifest (bank_set.hpp) is written last, so
// that a set a killed build left part-written is known by its check. On failure, the operating system's
// error, naming the file.
Status write_bank_files(const std::filesystem::path& bin_dir, const std::vector<BankFile>& files);

} // namespace gw::update
