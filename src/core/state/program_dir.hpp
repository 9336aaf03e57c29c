#pragma once

#include <filesystem>
#include <string>

#include "core/common/result.hpp"

namespace gw {

// Where the program keeps its settings, PROJECTS, LANGUAGE and MASTER.
//
// --home DIR wins, then GATEWRIGHT_HOME. Otherwise a program that runs from a checkout keeps them beside
// its executable, as it always did; an installed one (its shared data found in ../share/gatewright beside
// its bin/) keeps them in the user's data folder, $XDG_DATA_HOME/gatewright or ~/.local/share/gatewright.
// Whether the executable's folder can be written decides nothing: root can write /usr/bin.

// What the choice depends on, as the program finds it at start.
struct ProgramDirInputs {
    std::filesystem::path executable_dir; // the folder the running program lies in
    std::string home_option;              // --home DIR; empty when not given
    std::string home_variable;            // GATEWRIGHT_HOME
    std::string xdg_data_home;            // XDG_DATA_HOME
    std::string user_home;                // HOME
    std::filesystem::path working_dir;    // what a relative --home or GATEWRIGHT_HOME is taken against
};

// The inputs from this process: its environment and working directory.
ProgramDirInputs program_dir_inputs(const std::filesystem::path& executable_dir, std::string home_option);

enum class ProgramDirSource { HomeOption, HomeVariable, UserDataFolder, ExecutableDir };

struct ProgramDirChoice {
    std::filesystem::path dir; // absolute; empty when none could be chosen
    ProgramDirSource source = ProgramDirSource::ExecutableDir;
    std::filesystem::path shared_data; // <prefix>/share/gatewright of an installed program, else empty
    std::string problem;               // why no folder could be chosen (no usable HOME)
};

// <prefix>/share/gatewright when `executable_dir` is <prefix>/bin of an installed program, else empty.
std::filesystem::path installed_shared_data(const std::filesystem::path& executable_dir);

ProgramDirChoice choose_program_dir(const ProgramDirInputs& inputs);

// Creates the chosen folder when missing. The user's data folder also gets, when its LANGUAGE folder is
// missing (the first start), the sample language files of the shared data; a file already there is
// never replaced. The other folders are made by start_up.
Status prepare_program_dir(const ProgramDirChoice& choice);

} // namespace gw
