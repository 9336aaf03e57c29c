#pragma once

#include <filesystem>

#include "core/state/app_state.hpp"

namespace gw {

// The start-up steps that need no window, in their order: the working directories under `program_dir`
// (created when missing, failures not reported), the settings, the product texts, the language, the
// active configuration (a configuration whose directory is gone leaves none open but keeps its name,
// which is written back at exit) and the document paths.
void start_up(AppState& state, const std::filesystem::path& program_dir);

} // namespace gw
