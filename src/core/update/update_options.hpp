#pragma once

#include <filesystem>
#include <string_view>

namespace gw::update {

// What an update writes into the converter; both update windows offer the same four boxes, all
// checked when the window is created.
struct UpdateOptions {
    bool Firmware = true;  // write the firmware
    bool Read_Firm = true; // read it back after writing
    bool Conf = true;      // write the configuration (the bank files)
    bool Read_Conf = true; // read it back after writing
};

// Where the files handed to the updaters are: firmware images in MasterDir, bank files in ProjectDir/bin.
struct UpdateSources {
    std::filesystem::path MasterDir;
    std::filesystem::path ProjectDir;
};

// The updater programs beside the configurator, and the Ethernet updater's parameter file.
inline constexpr std::string_view EthernetUpdaterProgram = "Ethernet_Update.exe";
inline constexpr std::string_view EthernetUpdateFile = "Ethernet_Update.xml";
inline constexpr std::string_view SerialUpdaterProgram = "Ser_4011_Update.exe";

} // namespace gw::update
