#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/bank_writer.hpp"
#include "core/project/configuration_files.hpp"

namespace gw::update {

// The bank files of one build form a set. Beside them, the manifest banks.sha256 lists each file of the
// set with its SHA-256, one line each in the form `sha256sum` writes and checks ("<digest>  <name>").
// It is written after the files: a set whose files do not all match it was left part-written (a build
// killed while it replaced the files) and is never handed to an updater. While a set is being replaced,
// banks.sha256.new holds the manifest of the new set. The names are in project/configuration_files.hpp.
bool is_bank_file_name(std::string_view name);

struct ManifestEntry {
    std::string name;   // one of BankFileNames
    std::string sha256; // 64 lower-case hexadecimal digits
};
std::string manifest_text(const std::vector<BankFile>& files);
// The entries of a manifest; nothing when the text is not one (an unknown or repeated name, a line of
// another form, no line at all).
std::optional<std::vector<ManifestEntry>> parse_manifest(std::string_view text);

struct BankSetCheck {
    enum class State {
        Sound,      // the files are exactly those of the manifest (or of the new set, complete)
        NoManifest, // neither manifest is there: files of an earlier version, or loose files
        Odd,        // `file` is not what the manifest says
    };
    State state = State::NoManifest;
    std::filesystem::path file; // Odd: the file at fault (a bank file or the manifest)
    std::string problem;        // Odd: what is wrong with it

    bool sound() const { return state == State::Sound; }
    // One line: the file at fault, quoted, and its problem; for NoManifest, that the manifest is missing.
    std::string message() const;
};

// Checks the bank files in `bin_dir` against their manifest: every file it lists has its digest, and no
// other bank file is there. Reads only.
BankSetCheck check_bank_set(const std::filesystem::path& bin_dir);

} // namespace gw::update
