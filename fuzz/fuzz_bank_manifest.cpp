// Any bytes as a bank set's manifest: reading must not crash, and what it takes for a manifest lists
// only bank files, each once, with a digest of 64 lower-case hexadecimal digits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "core/image/bank_set.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entries =
        gw::update::parse_manifest(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!entries) return 0;
    std::set<std::string> names;
    for (const gw::update::ManifestEntry& e : *entries) {
        if (!gw::update::is_bank_file_name(e.name) || !names.insert(e.name).second) std::abort();
        if (e.sha256.size() != 64) std::abort();
        for (char c : e.sha256)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) std::abort();
    }
    if (entries->empty() || entries->size() > gw::BankFileNames.size()) std::abort();
    return 0;
}
