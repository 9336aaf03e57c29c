#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/lang/language_table.hpp"
#include "core/settings/settings_file.hpp"

namespace gw {

// The process-wide state every window shares. Created at start-up and alive until exit.
struct AppState {
    static constexpr int ProductType = 1;

    std::filesystem::path ProgramDir;
    std::filesystem::path MasterDir;
    std::filesystem::path ProjectsDir;
    std::filesystem::path LanguageDir;

    // Kept between runs in settings_file(). Its ProjectName names the active configuration; it may be
    // empty, and may name a configuration that no longer exists.
    Settings settings;

    std::filesystem::path ProjectDir; // empty while no configuration is open

    std::filesystem::path ParGenFile;
    std::filesystem::path MBusFile;
    std::filesystem::path BdtFile;

    std::string WindowTitle;
    std::string SoftwareCode;
    std::string ProductDescription;

    gw::LanguageTable LanguageTable;
    std::vector<std::string> RowClipboard;

    bool project_open() const { return !ProjectDir.empty(); }

    // Sets ProgramDir and the three working directories beneath it.
    void set_program_dir(const std::filesystem::path& dir);
    std::filesystem::path settings_file() const { return ProgramDir / "Gatewright.xml"; }

    // The document paths of the active configuration, derived from ProjectDir.
    void Set_Files();

    // Makes `name` the active configuration (ProjectsDir/name), or closes it when `name` is empty.
    void open_project(const std::string& name);
};

} // namespace gw
