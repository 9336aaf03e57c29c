#pragma once

#include "platform/program_launcher.hpp"
#include "platform/prompts.hpp"
#include "state/app_state.hpp"

namespace gw {

// What every window is given: the shared state and the adapters it talks to the desktop through.
struct AppContext {
    AppState& state;
    Prompts& prompts;
    ProgramLauncher& launcher;
    UrlOpener& urls;

    const std::string& text(int index) const { return state.LanguageTable[index]; }
};

} // namespace gw
