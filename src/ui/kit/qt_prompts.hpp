/*
 * Declares the Qt implementation of Prompts, which holds the fallback parent window for its boxes
 * and dialogs.
 */
#pragma once

#include "platform/prompts.hpp"

class QWidget;

namespace gw {

// Message boxes and file dialogs of the desktop.
class QtPrompts final : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    // Replaces the fallback parent; an active modal window still takes precedence over it.
    void set_parent(QWidget* parent) { parent_ = parent; }

    void error(const std::string& text) override;
    void information(const std::string& text) override;
    using Prompts::confirm_yes_no;
    using Prompts::confirm_yes_no_cancel;
    using Prompts::warning_yes_no;
    // The using declarations keep the base class's other overloads of these three names visible,
    // since these overrides would otherwise hide them.
    bool warning_yes_no(const std::string& text, Answer default_button) override;
    bool confirm_yes_no(const std::string& text, Answer default_button) override;
    Answer confirm_yes_no_cancel(const std::string& text, Answer default_button) override;
    std::optional<std::filesystem::path> save_file(const std::filesystem::path& initial_dir,
                                                   const std::string& filter) override;
    std::optional<std::filesystem::path> open_file(const std::filesystem::path& initial_dir,
                                                   const std::string& filter) override;
    std::optional<std::filesystem::path> choose_directory(const std::filesystem::path& initial_dir) override;

    // "Description (*.ext)|*.ext|..." to Qt's "Description (*.ext);;...".
    static std::string qt_filter(const std::string& filter);

private:
    QWidget* active_parent() const;
    // May be null; a box then opens without a parent unless a modal window is active.
    QWidget* parent_;
};

} // namespace gw
