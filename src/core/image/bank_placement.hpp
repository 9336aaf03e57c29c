#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/project/configuration_files.hpp"

namespace gw::update {

// Where the Ethernet updater's parameter file puts each bank file in flash, and where its room ends: at
// the next thing the file places above it on the same processor (bank2.bin above bank1.bin on the legacy
// board, the protection area at 0x78000 on both boards, the ESP32 firmware above bank1_ESP32.bin). Above
// bank2_ESP32.bin the file places nothing; its room is the ESP32 data image's own (up to 0x330000).
struct BankPlacement {
    std::string_view file;
    std::uint32_t start;    // Ope_Start_Address
    std::uint32_t end;      // first address beyond its room
    const char* start_text; // Ope_Start_Address as the parameter file writes it
    std::size_t room() const { return end - start; }
};

inline constexpr BankPlacement BankPlacements[] = {
    {Bank1FileName, 0x50000, 0x60000, "0x50000"},         {Bank2FileName, 0x60000, 0x78000, "0x60000"},
    {Bank3FileName, 0x4F800, 0x78000, "0x4F800"},         {Esp32Bank1FileName, 0x09000, 0x110000, "0x09000"},
    {Esp32Bank2FileName, 0x310000, 0x330000, "0x310000"},
};

// The placement of a bank file by its name; null for any other name.
const BankPlacement* find_placement(std::string_view file);

// Why a bank file of `size` bytes cannot be written where the updater puts it, or nothing when it fits
// (or is no bank file).
std::optional<std::string> placement_refusal(std::string_view file, std::size_t size);

} // namespace gw::update
