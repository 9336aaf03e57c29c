#pragma once

#include <array>
#include <string_view>

namespace gw {

// The files of a configuration, in its folder: the three documents, and the bank files of the last build
// in the folder "bin" with their manifest.
inline constexpr std::string_view ParGenFileName = "ParGen.xml";
inline constexpr std::string_view MBusFileName = "M_Bus.xml";
inline constexpr std::string_view BdtFileName = "BACnet_BDT.xml";

inline constexpr std::string_view BankDirName = "bin";
inline constexpr std::string_view Bank1FileName = "bank1.bin";
inline constexpr std::string_view Bank2FileName = "bank2.bin";
inline constexpr std::string_view Bank3FileName = "bank3.bin";
inline constexpr std::string_view Esp32Bank1FileName = "bank1_ESP32.bin";
inline constexpr std::string_view Esp32Bank2FileName = "bank2_ESP32.bin";
inline constexpr std::array<std::string_view, 5> BankFileNames = {Bank1FileName, Bank2FileName, Bank3FileName,
                                                                  Esp32Bank1FileName, Esp32Bank2FileName};

// The manifest of the bank files (image/bank_set.hpp), and that of a set being replaced.
inline constexpr std::string_view BankManifestFile = "banks.sha256";
inline constexpr std::string_view PendingBankManifestFile = "banks.sha256.new";

} // namespace gw
