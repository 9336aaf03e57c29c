#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/common/result.hpp"

namespace gw {

enum class Answer { Yes, No, Cancel };

// Every message box and file dialog of the windows goes through this interface, so that tests can
// script the answers and read back each text shown.
//
// A question names its default button, the one Enter presses. Where Yes would discard the user's work
// (leave without saving, delete, overwrite), No is the default, so that a hasty Enter loses nothing.
class Prompts {
public:
    virtual ~Prompts() = default;

    virtual void error(const std::string& text) = 0;       // error icon, OK
    virtual void information(const std::string& text) = 0; // information icon, OK
    // Warning icon, Yes and No; true for Yes.
    virtual bool warning_yes_no(const std::string& text, Answer default_button) = 0;
    // Question icon, Yes and No; true for Yes.
    virtual bool confirm_yes_no(const std::string& text, Answer default_button) = 0;
    // Question icon, Yes, No and Cancel.
    virtual Answer confirm_yes_no_cancel(const std::string& text, Answer default_button) = 0;

    // The same with Yes as the default button.
    bool warning_yes_no(const std::string& text) { return warning_yes_no(text, Answer::Yes); }
    bool confirm_yes_no(const std::string& text) { return confirm_yes_no(text, Answer::Yes); }
    Answer confirm_yes_no_cancel(const std::string& text) { return confirm_yes_no_cancel(text, Answer::Yes); }

    // What a writer or loader returned: a failure shows its message in an error box. Returns whether it
    // succeeded.
    bool report(const Status& outcome) {
        if (outcome.failed()) error(outcome.message());
        return outcome.ok();
    }
    template <typename T> bool report(const Loaded<T>& outcome) { return report(outcome.status()); }

    // `filter` uses the "Description (*.ext)|*.ext" form. Nothing when the user cancels.
    virtual std::optional<std::filesystem::path> save_file(const std::filesystem::path& initial_dir,
                                                           const std::string& filter) = 0;
    virtual std::optional<std::filesystem::path> open_file(const std::filesystem::path& initial_dir,
                                                           const std::string& filter) = 0;
    // A directory, existing or made in the dialog. Nothing when the user cancels.
    virtual std::optional<std::filesystem::path>
    choose_directory(const std::filesystem::path& initial_dir) = 0;
};

} // namespace gw
