#include "update/bank_writer.hpp"

#include "common/atomic_file.hpp"

namespace gw::update {

Status write_bank_files(const std::filesystem::path& bin_dir, const std::vector<BankFile>& files) {
    // Only "bin" itself is made: a configuration folder that is gone must not come back with default files.
    // A failure shows in the first write, with the system's own words.
    std::error_code ignored;
    std::filesystem::create_directory(bin_dir, ignored);
    std::vector<FileToWrite> set;
    set.reserve(files.size());
    for (const BankFile& f : files)
        set.push_back({bin_dir / f.name,
                       std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size())});
    return write_files_atomic(set);
}

} // namespace gw::update
