/*
 * Derives the working directories and the active configuration's document paths on AppState;
 * open_project sets ProjectDir and then calls Set_Files, which has to follow any change of
 * ProjectDir to keep the three paths in step.
 */
#include "core/state/app_state.hpp"

#include "core/common/paths.hpp"
#include "core/project/configuration_files.hpp"

namespace gw {

void AppState::set_program_dir(const std::filesystem::path& dir) {
    ProgramDir = dir;
    MasterDir = dir / "MASTER";
    ProjectsDir = dir / "PROJECTS";
    LanguageDir = dir / "LANGUAGE";
}

void AppState::Set_Files() {
    // Without a configuration the paths stay empty rather than pointing into the working directory.
    if (ProjectDir.empty()) {
        ParGenFile.clear();
        MBusFile.clear();
        BdtFile.clear();
        return;
    }
    ParGenFile = ProjectDir / ParGenFileName;
    MBusFile = ProjectDir / MBusFileName;
    BdtFile = ProjectDir / BdtFileName;
}

void AppState::open_project(const std::string& name) {
    settings.ProjectName = name;
    // utf8_path turns the UTF-8 name into a path; an empty name clears ProjectDir, so Set_Files
    // then clears the three document paths.
    ProjectDir = name.empty() ? std::filesystem::path() : ProjectsDir / utf8_path(name);
    Set_Files();
}

} // namespace gw
