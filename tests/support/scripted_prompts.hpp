#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/program_launcher.hpp"
#include "platform/prompts.hpp"

namespace gw::test {

// Prompts for tests: records every box shown and answers from a script. A question asked with no
// scripted answer left fails the test, so no test passes by an accident of defaults.
class ScriptedPrompts final : public Prompts {
public:
    enum class Kind { Error, Information, Warning, Confirm, ConfirmCancel, SaveFile, OpenFile, Directory };
    struct Shown {
        Kind kind;
        std::string text;
        std::optional<Answer> default_button; // the button a question offers as default
    };

    std::vector<Shown> shown;
    std::deque<Answer> answers;
    std::deque<std::optional<std::filesystem::path>> files;

    // Texts of the boxes shown, in order.
    std::vector<std::string> texts() const;
    std::vector<std::string> errors() const;
    // The default buttons of the questions asked, in order.
    std::vector<Answer> default_buttons() const;
    void clear() { shown.clear(); }

    void error(const std::string& text) override;
    void information(const std::string& text) override;
    using Prompts::confirm_yes_no;
    using Prompts::confirm_yes_no_cancel;
    using Prompts::warning_yes_no;
    bool warning_yes_no(const std::string& text, Answer default_button) override;
    bool confirm_yes_no(const std::string& text, Answer default_button) override;
    Answer confirm_yes_no_cancel(const std::string& text, Answer default_button) override;
    std::optional<std::filesystem::path> save_file(const std::filesystem::path& initial_dir,
                                                   const std::string& filter) override;
    std::optional<std::filesystem::path> open_file(const std::filesystem::path& initial_dir,
                                                   const std::string& filter) override;
    // Answered from `files` too.
    std::optional<std::filesystem::path> choose_directory(const std::filesystem::path& initial_dir) override;

    std::filesystem::path last_initial_dir;
    std::string last_filter;

private:
    Answer next_answer(const std::string& text);
};

// Records the programs started instead of starting them.
class FakeLauncher final : public ProgramLauncher {
public:
    struct Start {
        std::filesystem::path program;
        std::string parameters;
        bool hidden;
    };
    std::vector<Start> starts;
    std::optional<std::string> refusal; // returned by every start when set
    Status start(const std::filesystem::path& program, const std::string& parameters, bool hidden,
                 int) override {
        starts.push_back({program, parameters, hidden});
        return refusal ? Status::failure(*refusal) : Status();
    }
};

class FakeUrlOpener final : public UrlOpener {
public:
    std::vector<std::string> opened;
    void open(const std::string& url) override { opened.push_back(url); }
};

} // namespace gw::test
