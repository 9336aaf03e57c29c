/*
 * Checks that a directory's bank files are the set a manifest lists. Manifests are sha256sum-style
 * text, one digest and name per line; manifest_text writes them and parse_manifest reads them back
 * strictly. check_bank_set tries the manifest, then the pending one, and calls the set sound when
 * every file one of them lists exists with a matching digest and no unlisted bank file is present.
 * Otherwise it reports the first failing manifest's problem, which BankSetCheck::message turns
 * into text.
 */
#include "core/image/bank_set.hpp"

#include <algorithm>
#include <tuple>

#include "core/common/file_read.hpp"
#include "core/image/bank_inspector.hpp"
#include "core/image/sha256.hpp"

namespace gw::update {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t DigestDigits = 64;
constexpr std::uintmax_t MaxManifestBytes = 4096; // five lines of some 85 characters

bool lower_hex(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

// symlink_status makes a dangling link count as present; an error gives a status that exists()
// reports as false.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Why the files of `bin_dir` are not the set `entries` lists, or nothing when they are.
std::optional<BankSetCheck> mismatch(const fs::path& bin_dir, const std::vector<ManifestEntry>& entries,
                                     std::string_view manifest) {
    auto odd = [](fs::path file, std::string problem) {
        return BankSetCheck{BankSetCheck::State::Odd, std::move(file), std::move(problem)};
    };
    for (const ManifestEntry& e : entries) {
        const fs::path file = bin_dir / e.name;
        if (!present(file)) return odd(file, "is missing from the set " + std::string(manifest) + " lists");
        // The limit passed is MaxBankFileBytes, the size no bank file exceeds.
        const Loaded<std::string> bytes = read_regular_file(file, MaxBankFileBytes);
        if (!bytes.found())
            return odd(file, "cannot be read: " + (bytes.failed() ? bytes.message() : "no such file"));
        // The entry's digest is lowercase after parse_manifest, so this is an exact string
        // comparison with sha256_hex's text.
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        if (sha256_hex(std::span<const std::uint8_t>(data, bytes->size())) != e.sha256)
            return odd(file, "does not match the set's manifest " + std::string(manifest));
    }
    // Second pass: a known bank file that the manifest does not list but that exists makes the set
    // odd, so a stray file beside a complete set still fails.
    for (std::string_view name : BankFileNames) {
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [&](const ManifestEntry& e) { return e.name == name; });
        if (!listed && present(bin_dir / name))
            return odd(bin_dir / name, "is not part of the set " + std::string(manifest) + " lists");
    }
    return std::nullopt;
}

} // namespace

bool is_bank_file_name(std::string_view name) {
    return std::find(BankFileNames.begin(), BankFileNames.end(), name) != BankFileNames.end();
}

std::string manifest_text(const std::vector<BankFile>& files) {
    std::string out;
    for (const BankFile& f : files)
        out += sha256_hex(f.bytes) + "  " + std::string(f.name) + "\n";
    return out;
}

std::optional<std::vector<ManifestEntry>> parse_manifest(std::string_view text) {
    std::vector<ManifestEntry> entries;
    // Lines split on '\n'; a trailing '\r' is dropped, blank lines are skipped and a last line
    // without a newline is still read.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;
        // "<digest>  <name>", or "<digest> *<name>" as sha256sum writes in binary mode.
        if (line.size() <= DigestDigits + 2 || line[DigestDigits] != ' ' ||
            (line[DigestDigits + 1] != ' ' && line[DigestDigits + 1] != '*'))
            return std::nullopt;
        ManifestEntry e{std::string(line.substr(DigestDigits + 2)),
                        std::string(line.substr(0, DigestDigits))};
        // Uppercase digits are lowered so both cases compare equal; any other character then fails
        // lower_hex.
        std::transform(e.sha256.begin(), e.sha256.end(), e.sha256.begin(),
                       [](char c) { return c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c; });
        if (!lower_hex(e.sha256) || !is_bank_file_name(e.name)) return std::nullopt;
        // A repeated name, like any bad line or unknown name, rejects the whole manifest instead
        // of being skipped; a manifest with no lines is rejected too.
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const ManifestEntry& o) { return o.name == e.name; }))
            return std::nullopt;
        entries.push_back(std::move(e));
    }
    if (entries.empty()) return std::nullopt;
    return entries;
}

// NoManifest and Odd produce text; Sound produces an empty string.
std::string BankSetCheck::message() const {
    if (state == State::NoManifest)
        return quoted(file) + " is missing: the bank files cannot be checked as one set";
    if (state == State::Sound) return {};
    return quoted(file) + " " + problem + "; build the bank files again";
}

BankSetCheck check_bank_set(const fs::path& bin_dir) {
    const fs::path manifest_path = bin_dir / BankManifestFile;
    const fs::path pending_path = bin_dir / PendingBankManifestFile;
    const bool has_manifest = present(manifest_path);
    const bool has_pending = present(pending_path);
    // With neither manifest present, NoManifest is reported against the main manifest's path.
    if (!has_manifest && !has_pending) return {BankSetCheck::State::NoManifest, manifest_path, {}};

    // The set the manifest lists, or the new set complete before its manifest took the place of the old.
    std::optional<BankSetCheck> first_problem;
    // The main manifest is tried before the pending one, and either one matching the files is
    // enough.
    for (const auto& [path, name, there] : {std::tuple{manifest_path, BankManifestFile, has_manifest},
                                            std::tuple{pending_path, PendingBankManifestFile, has_pending}}) {
        if (!there) continue;
        const Loaded<std::string> text = read_regular_file(path, MaxManifestBytes);
        std::optional<std::vector<ManifestEntry>> entries;
        // An unreadable manifest leaves entries empty, so its problem carries the read's message;
        // a readable but malformed one is "not a bank set manifest".
        if (text.found()) entries = parse_manifest(text.value());
        std::optional<BankSetCheck> problem =
            entries ? mismatch(bin_dir, *entries, name)
                    : BankSetCheck{BankSetCheck::State::Odd, path,
                                   text.found() ? "is not a bank set manifest"
                                                : "cannot be read: " + text.message()};
        if (!problem) return {BankSetCheck::State::Sound, {}, {}};
        // Only the first failure is kept, so when both manifests fail the main one's problem is
        // reported; reaching the return means at least one was present and failed, so
        // first_problem is set.
        if (!first_problem) first_problem = std::move(problem);
    }
    return *first_problem;
}

} // namespace gw::update
