#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gw {

enum class Answer { Yes, No, Cancel };

// Every message box and file dialog of the windows goes through this interface, so that tests can
// script the answers and read back each text shown.
class Prompts {
public:
    virtual ~Prompts() = default;

    virtual void error(const std::string& text) = 0;          // error icon, OK
    virtual void information(const std::string& text) = 0;    // information icon, OK
    virtual bool warning_yes_no(const std::string& text) = 0; // warning icon; true for Yes
    virtual bool confirm_yes_no(const std::string& text) = 0; // question icon; true for Yes
    virtual Answer confirm_yes_no_cancel(const std::string& text) = 0;

    // `filter` uses the "Description (*.ext)|*.ext" form. Nothing when the user cancels.
    virtual std::optional<std::filesystem::path> save_file(const std::filesystem::path& initial_dir,
                                                           const std::string& filter) = 0;
    virtual std::optional<std::filesystem::path> open_file(const std::filesystem::path& initial_dir,
                                                           const std::string& filter) = 0;
};

} // namespace gw
