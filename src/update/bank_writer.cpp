#include "update/bank_writer.hpp"

#include "common/atomic_file.hpp"

namespace gw::update {

std::optional<std::string> write_bank_files(const std::filesystem::path& bin_dir,
                                            const std::vector<BankFile>& files) {
    // A failure to create the directory shows in the first write, with the system's own words.
    std::error_code ignored;
    std::filesystem::create_directories(bin_dir, ignored);
    for (const BankFile& f : files) {
        const std::string_view content(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
        if (auto err = write_file_atomic(bin_dir / f.name, content)) return err;
    }
    return std::nullopt;
}

} // namespace gw::update
