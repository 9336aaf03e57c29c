/*
 * Finds a bank file's flash placement by exact name in BankPlacements and, when the file is larger
 * than the room between its start and end, words a refusal with the sizes and addresses; names
 * outside the table are never refused.
 */
#include "core/image/bank_placement.hpp"

#include <cstdio>

namespace gw::update {

namespace {

std::string hex_address(std::uint32_t a) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(a));
    return buf;
}

} // namespace

const BankPlacement* find_placement(std::string_view file) {
    for (const BankPlacement& p : BankPlacements)
        if (p.file == file) return &p;
    return nullptr;
}

std::optional<std::string> placement_refusal(std::string_view file, std::size_t size) {
    const BankPlacement* found = find_placement(file);
    // The room is end minus start, so bank1.bin from 0x50000 to 0x60000 takes 65536 bytes, and
    // 65537 is refused.
    if (!found || size <= found->room()) return std::nullopt;
    const BankPlacement& p = *found;
    return "Error!!! " + std::string(file) + " would need " + std::to_string(size) + " bytes; written at " +
           hex_address(p.start) + " it has room for " + std::to_string(p.room()) + " bytes, up to " +
           hex_address(p.end) + ".";
}

} // namespace gw::update
