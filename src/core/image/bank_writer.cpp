#include "core/image/bank_writer.hpp"

#include <algorithm>

#include "core/common/atomic_file.hpp"
#include "core/image/bank_set.hpp"

namespace gw::update {

namespace fs = std::filesystem;

Status write_bank_files(const fs::path& bin_dir, const std::vector<BankFile>& files) {
    // Only "bin" itself is made: a configuration folder that is gone must not come back with default files.
    // A failure shows in the first write, with the system's own words.
    std::error_code ignored;
    fs::create_directory(bin_dir, ignored);

    // The new set's manifest goes first, the set's own manifest last: a build killed on the way leaves
    // files that match the old manifest, the new one, or neither, and a mix is never taken for a set.
    const std::string manifest = manifest_text(files);
    const fs::path pending = bin_dir / PendingBankManifestFile;
    if (Status s = write_file_atomic(pending, manifest); s.failed()) return s;

    std::vector<FileToWrite> set;
    set.reserve(files.size());
    for (const BankFile& f : files)
        set.push_back({bin_dir / f.name,
                       std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size())});
    if (Status s = write_files_atomic(set); s.failed()) {
        fs::remove(pending, ignored); // the old files are all back
        return s;
    }

    // A bank file this build does not make (bank2.bin after a build of another BACnet type) would be sent
    // with the new set: it goes.
    for (std::string_view name : BankFileNames) {
        if (std::any_of(files.begin(), files.end(), [&](const BankFile& f) { return f.name == name; }))
            continue;
        std::error_code ec;
        if (fs::exists(fs::symlink_status(bin_dir / name, ec)) && !fs::remove(bin_dir / name, ec) && ec)
            return Status::failure("Cannot remove \"" + (bin_dir / name).string() +
                                   "\" of an earlier build: " + ec.message());
    }

    if (Status s = write_file_atomic(bin_dir / BankManifestFile, manifest); s.failed()) return s;
    fs::remove(pending, ignored); // the manifest says the same now
    return {};
}

} // namespace gw::update
