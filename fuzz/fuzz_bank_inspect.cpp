// The bank inspector over any content. The first byte picks the file name; with bit 3 set the rest is a
// list of patches (3-byte offset, 1-byte length, bytes) applied to a zero file of that bank's size, so
// that short inputs reach every section of the large images.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/image/bank_inspector.hpp"

namespace {

constexpr std::string_view Names[] = {"bank1.bin",       "bank2.bin",       "bank3.bin",
                                      "bank1_ESP32.bin", "bank2_ESP32.bin", "bank9.bin"};

std::size_t patched_size(std::size_t name, const std::uint8_t* data, std::size_t size, bool long_table) {
    switch (name) {
    case 0:
        return 2048 + (size >= 3 ? (data[1] | data[2] << 8) : 0);
    case 1:
        return long_table ? 2048 * 16 + 0x8800 : 1024 * 16 + 0x8800;
    case 2:
        return 165880;
    case 3:
        return 2048;
    case 4:
        return 131064;
    default:
        return 16;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t name = data[0] % 6;
    std::vector<std::uint8_t> file;
    if (data[0] & 0x08) {
        file.assign(patched_size(name, data, size, data[0] & 0x10), 0);
        std::size_t i = name == 0 ? 3 : 1;
        while (i + 4 <= size) {
            const std::size_t at = data[i] | data[i + 1] << 8 | std::size_t(data[i + 2]) << 16;
            const std::size_t len = data[i + 3];
            i += 4;
            for (std::size_t k = 0; k < len && i < size; ++k, ++i)
                if (at + k < file.size()) file[at + k] = data[i];
        }
    } else {
        file.assign(data + 1, data + size);
    }
    const auto outcome = gw::update::inspect_bank(Names[name], file);
    if (outcome.bank) (void)gw::update::format_inspection(*outcome.bank);
    return 0;
}
