#include "core/state/startup.hpp"

#include "core/common/paths.hpp"
#include "core/common/product.hpp"
#include "core/lang/language_file.hpp"
#include "core/project/configuration_store.hpp"
#include "core/settings/settings_file.hpp"

namespace gw {

namespace fs = std::filesystem;

void start_up(AppState& state, const fs::path& program_dir) {
    state.set_program_dir(program_dir);
    for (const fs::path& dir : {state.MasterDir, state.ProjectsDir, state.LanguageDir}) {
        std::error_code ec;
        if (!fs::exists(dir, ec)) fs::create_directory(dir, ec);
    }

    // A damaged settings file starts the program with the defaults, as a missing one does: there is no
    // window yet to tell it in, and the next save of the settings replaces it.
    state.settings = read_settings(state.settings_file()).value();

    state.WindowTitle = std::string(product::MakerHost) + std::string(product::TitleSuffix);
    state.SoftwareCode = product::SoftwareCode;
    state.ProductDescription = product::ProductDescription;

    // An unreadable language file leaves the built-in texts, silently for the same reason.
    state.settings.LanguageName =
        load_language(state.LanguageTable, state.LanguageDir, state.settings.LanguageName).value();

    std::error_code ec;
    if (is_valid_configuration_name(state.settings.ProjectName) &&
        fs::is_directory(state.ProjectsDir / utf8_path(state.settings.ProjectName), ec))
        state.ProjectDir = state.ProjectsDir / utf8_path(state.settings.ProjectName);
    else
        state.ProjectDir.clear();

    state.Set_Files();
}

} // namespace gw
