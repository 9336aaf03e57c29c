#pragma once

#include <string>

#include "core/common/check_result.hpp"
#include "core/lang/messages.hpp"
#include "core/state/app_state.hpp"
#include "platform/program_launcher.hpp"
#include "platform/prompts.hpp"

namespace gw {

// What every window is given: the shared state and the adapters it talks to the desktop through.
struct AppContext {
    AppState& state;
    Prompts& prompts;
    ProgramLauncher& launcher;
    UrlOpener& urls;

    const std::string& text(int index) const { return state.LanguageTable[index]; }

    // What a check of the user's input found: a failure shows its message in an error box, after "Error
    // row " and the row where the check names one. Returns whether the check passed.
    bool report(const CheckResult& check) const {
        if (check.failed()) prompts.error(message_of(check));
        return check.passed();
    }
    std::string message_of(const CheckResult& check) const {
        if (check.row() == 0) return text(check.message());
        return text(msg::ErrorInRow) + std::to_string(check.row()) + text(check.message());
    }
};

} // namespace gw
