/*
 * Picks and prepares the folder holding the program's data. program_dir_inputs gathers the
 * environment once; choose_program_dir works only from those inputs, preferring the home option,
 * then GATEWRIGHT_HOME, then the executable's folder when no installed share directory exists, and
 * otherwise a per-user data folder. prepare_program_dir then creates the chosen folder and, for a
 * per-user folder on its first start, seeds LANGUAGE from the installed samples.
 */
#include "core/state/program_dir.hpp"

#include <cstdlib>

#include "core/common/paths.hpp"

namespace gw {

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give an empty string, which choose_program_dir
    // treats as absent.
    return value ? value : "";
}

// A folder named by the user: a relative one is taken against the working directory, as a shell would.
fs::path absolute_against(const fs::path& base, const std::string& text) {
    const fs::path p(text);
    return (p.is_absolute() ? p : base / p).lexically_normal();
}

} // namespace

ProgramDirInputs program_dir_inputs(const fs::path& executable_dir, std::string home_option) {
    ProgramDirInputs in;
    in.executable_dir = executable_dir;
    in.home_option = std::move(home_option);
    in.home_variable = environment("GATEWRIGHT_HOME");
    in.xdg_data_home = environment("XDG_DATA_HOME");
    in.user_home = environment("HOME");
    std::error_code ec;
    // If the working directory cannot be read the path stays empty, and a relative folder then
    // stays relative.
    in.working_dir = fs::current_path(ec);
    return in;
}

fs::path installed_shared_data(const fs::path& executable_dir) {
    const fs::path exe = executable_dir.lexically_normal();
    // "/usr/bin/" normalises to "/usr/bin/": its parent is then "/usr/bin" itself.
    const fs::path bin = exe.has_filename() ? exe : exe.parent_path();
    // For /usr/bin this gives /usr/share/gatewright; the result is empty unless that directory
    // exists.
    const fs::path shared = bin.parent_path() / "share" / "gatewright";
    std::error_code ec;
    return fs::is_directory(shared, ec) ? shared : fs::path();
}

ProgramDirChoice choose_program_dir(const ProgramDirInputs& in) {
    ProgramDirChoice choice;
    choice.shared_data = installed_shared_data(in.executable_dir);
    if (!in.home_option.empty()) {
        choice.source = ProgramDirSource::HomeOption;
        choice.dir = absolute_against(in.working_dir, in.home_option);
    } else if (!in.home_variable.empty()) {
        choice.source = ProgramDirSource::HomeVariable;
        choice.dir = absolute_against(in.working_dir, in.home_variable);
    } else if (choice.shared_data.empty()) {
        choice.source = ProgramDirSource::ExecutableDir;
        choice.dir = in.executable_dir.lexically_normal();
    } else {
        choice.source = ProgramDirSource::UserDataFolder;
        // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
        if (const fs::path xdg(in.xdg_data_home); xdg.is_absolute())
            choice.dir = (xdg / "gatewright").lexically_normal();
        else if (const fs::path home(in.user_home); home.is_absolute())
            choice.dir = (home / ".local" / "share" / "gatewright").lexically_normal();
        else
            choice.problem = "No folder for the program's data: HOME is not set to an absolute path "
                             "(set HOME or XDG_DATA_HOME, or give --home DIR)";
    }
    // "/data/gatewright/" keeps no empty last part, so the folder's name is its filename.
    if (!choice.dir.empty() && !choice.dir.has_filename() && choice.dir != choice.dir.root_path())
        choice.dir = choice.dir.parent_path();
    return choice;
}

Status prepare_program_dir(const ProgramDirChoice& choice) {
    std::error_code ec;
    fs::create_directories(choice.dir, ec);
    // The second check catches a path that exists but is not a directory; with no error code set,
    // the message names a file in the way.
    if (ec || !fs::is_directory(choice.dir, ec))
        return Status::failure("Cannot create the program directory " + path_utf8(choice.dir) + ": " +
                               (ec ? ec.message() : "a file of that name is in the way"));
    // Only the per-user folder is seeded; a folder from the option, the variable or beside the
    // executable is used as it is.
    if (choice.source != ProgramDirSource::UserDataFolder) return {};

    const fs::path languages = choice.dir / "LANGUAGE";
    // symlink_status sees even a dangling link, so any entry named LANGUAGE counts as an earlier
    // start and nothing is copied.
    if (fs::exists(fs::symlink_status(languages, ec))) return {}; // not the first start
    // create_directory returns false without an error when the directory already exists, so only a
    // real error fails here.
    if (!fs::create_directory(languages, ec) && ec)
        return Status::failure("Cannot create " + path_utf8(languages) + ": " + ec.message());

    const fs::path samples = choice.shared_data / "examples" / "LANGUAGE";
    std::string failed;
    // A missing samples folder sets ec at construction and skips the loop; iteration stops at the
    // first read error.
    for (fs::directory_iterator it(samples, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::error_code copy_ec;
        // skip_existing leaves files already present untouched; copying goes on after a failure,
        // and only the first failure's message is kept.
        fs::copy_file(it->path(), languages / it->path().filename(), fs::copy_options::skip_existing,
                      copy_ec);
        if (copy_ec && failed.empty())
            failed = "Cannot copy " + path_utf8(it->path()) + " to " + path_utf8(languages) + ": " +
                     copy_ec.message();
    }
    // A read error of the samples folder is reported only when no copy failed before it.
    if (ec && failed.empty())
        failed = "Cannot read the sample language files in " + path_utf8(samples) + ": " + ec.message();
    return failed.empty() ? Status() : Status::failure(failed);
}

} // namespace gw
