#pragma once

#include <gtest/gtest.h>

#include "core/state/app_state.hpp"
#include "support/scripted_prompts.hpp"
#include "support/temp_dir.hpp"
#include "ui/kit/app_context.hpp"

namespace gw::test {

// Everything a window needs, with its own program directory.
struct GuiFixture : ::testing::Test {
    TempDir home;
    AppState state;
    ScriptedPrompts prompts;
    FakeLauncher launcher;
    FakeUrlOpener urls;
    AppContext ctx{state, prompts, launcher, urls};

    GuiFixture() { state.set_program_dir(home.path()); }

    // Creates PROJECTS/name with its bin and opens it.
    void open_new_project(const std::string& name) {
        std::filesystem::create_directories(state.ProjectsDir / name / "bin");
        state.open_project(name);
    }
};

} // namespace gw::test
