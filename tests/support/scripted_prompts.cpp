/*
 * Fakes the prompts for tests. Every box and dialog is appended to shown; questions take the next
 * entry from answers, and file and directory dialogs take the next entry from files. Both queues
 * are consumed front first, so a test scripts them in the order the code asks. An exhausted queue
 * adds a nonfatal failure and returns Cancel or no path, so the code under test runs on.
 */
#include "support/scripted_prompts.hpp"

#include <gtest/gtest.h>

namespace gw::test {

std::vector<std::string> ScriptedPrompts::texts() const {
    std::vector<std::string> out;
    // Dialog records are included too: their text is the filter, or empty for a directory dialog.
    for (const auto& s : shown)
        out.push_back(s.text);
    return out;
}

std::vector<std::string> ScriptedPrompts::errors() const {
    std::vector<std::string> out;
    for (const auto& s : shown)
        if (s.kind == Kind::Error) out.push_back(s.text);
    return out;
}

std::vector<Answer> ScriptedPrompts::default_buttons() const {
    std::vector<Answer> out;
    // Only the three question kinds record a default button, so boxes and dialogs add nothing
    // here.
    for (const auto& s : shown)
        if (s.default_button) out.push_back(*s.default_button);
    return out;
}

// The test fails but the run continues with Cancel. The two yes/no callers turn that Cancel into
// false, since only Yes counts as true.
Answer ScriptedPrompts::next_answer(const std::string& text) {
    if (answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << text;
        return Answer::Cancel;
    }
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedPrompts::error(const std::string& text) {
    shown.push_back({Kind::Error, text, std::nullopt});
}

void ScriptedPrompts::information(const std::string& text) {
    shown.push_back({Kind::Information, text, std::nullopt});
}

bool ScriptedPrompts::warning_yes_no(const std::string& text, Answer default_button) {
    shown.push_back({Kind::Warning, text, default_button});
    return next_answer(text) == Answer::Yes;
}

bool ScriptedPrompts::confirm_yes_no(const std::string& text, Answer default_button) {
    shown.push_back({Kind::Confirm, text, default_button});
    return next_answer(text) == Answer::Yes;
}

Answer ScriptedPrompts::confirm_yes_no_cancel(const std::string& text, Answer default_button) {
    shown.push_back({Kind::ConfirmCancel, text, default_button});
    return next_answer(text);
}

std::optional<std::filesystem::path> ScriptedPrompts::save_file(const std::filesystem::path& initial_dir,
                                                                const std::string& filter) {
    // The record keeps the filter as its text. last_initial_dir and last_filter keep only the
    // latest dialog's values.
    shown.push_back({Kind::SaveFile, filter, std::nullopt});
    last_initial_dir = initial_dir;
    last_filter = filter;
    if (files.empty()) {
        ADD_FAILURE() << "unscripted save dialog";
        return std::nullopt;
    }
    // A scripted entry may itself be empty, and it is then returned as no path, without a failure.
    auto f = files.front();
    files.pop_front();
    return f;
}

std::optional<std::filesystem::path> ScriptedPrompts::open_file(const std::filesystem::path& initial_dir,
                                                                const std::string& filter) {
    shown.push_back({Kind::OpenFile, filter, std::nullopt});
    last_initial_dir = initial_dir;
    last_filter = filter;
    if (files.empty()) {
        ADD_FAILURE() << "unscripted open dialog";
        return std::nullopt;
    }
    auto f = files.front();
    files.pop_front();
    return f;
}

std::optional<std::filesystem::path>
ScriptedPrompts::choose_directory(const std::filesystem::path& initial_dir) {
    // There is no filter, so the record's text is empty and last_filter keeps the previous file
    // dialog's value.
    shown.push_back({Kind::Directory, {}, std::nullopt});
    last_initial_dir = initial_dir;
    if (files.empty()) {
        ADD_FAILURE() << "unscripted directory dialog";
        return std::nullopt;
    }
    auto f = files.front();
    files.pop_front();
    return f;
}

} // namespace gw::test
