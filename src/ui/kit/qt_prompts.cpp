/*
 * Implements Prompts with Qt. ask builds message boxes whose text is plain, and file dialogs
 * return their choice as an optional path. Each box and dialog is parented to the active modal
 * window when there is one, and otherwise to the window given to QtPrompts, so it opens over
 * whatever the user is working in. qt_filter rewrites the system's "Description|pattern|..."
 * filters into Qt's form.
 */
#include "ui/kit/qt_prompts.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "core/common/paths.hpp"

namespace gw {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Cancel and any value outside the three cases reach the shared return and become the Cancel
// button.
QMessageBox::StandardButton button_of(Answer answer) {
    switch (answer) {
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Cancel:
        break;
    }
    return QMessageBox::Cancel;
}

// Runs the box modally and returns the button pressed; with NoButton as the default, Qt chooses
// the default button itself.
QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const char* title,
                                const std::string& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton default_button = QMessageBox::NoButton) {
    QMessageBox box(icon, QString::fromLatin1(title), q(text), buttons, parent);
    box.setTextFormat(Qt::PlainText); // messages quote file names and documents: never markup
    if (default_button != QMessageBox::NoButton) box.setDefaultButton(default_button);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Qt returns an empty name when the user cancels, which becomes nullopt; any other name is turned
// from UTF-8 text into a path.
std::optional<std::filesystem::path> chosen(const QString& file) {
    if (file.isEmpty()) return std::nullopt;
    return utf8_path(file.toStdString());
}

} // namespace

// Asked on every call, because the modal window changes as windows open and close.
QWidget* QtPrompts::active_parent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return parent_;
}

void QtPrompts::error(const std::string& text) {
    ask(active_parent(), QMessageBox::Critical, "Error", text, QMessageBox::Ok);
}

void QtPrompts::information(const std::string& text) {
    ask(active_parent(), QMessageBox::Information, "Information", text, QMessageBox::Ok);
}

bool QtPrompts::warning_yes_no(const std::string& text, Answer default_button) {
    return ask(active_parent(), QMessageBox::Warning, "Warning", text, QMessageBox::Yes | QMessageBox::No,
               button_of(default_button)) == QMessageBox::Yes;
}

bool QtPrompts::confirm_yes_no(const std::string& text, Answer default_button) {
    return ask(active_parent(), QMessageBox::Question, "Confirm", text, QMessageBox::Yes | QMessageBox::No,
               button_of(default_button)) == QMessageBox::Yes;
}

Answer QtPrompts::confirm_yes_no_cancel(const std::string& text, Answer default_button) {
    // Any result other than Yes or No, the Cancel button included, is returned as Answer::Cancel.
    switch (ask(active_parent(), QMessageBox::Question, "Confirm", text,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, button_of(default_button))) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

// Splits the filter into description and pattern pairs and joins them with ";;". Example: "Text
// (*.txt)|*.txt|All|*.*;*.bak" gives "Text (*.txt);;All (*.* *.bak)". The first pattern already
// stands in its description's parentheses; the second is appended with its semicolons turned into
// spaces.
std::string QtPrompts::qt_filter(const std::string& filter) {
    std::string out;
    std::size_t pos = 0;
    while (pos < filter.size()) {
        std::size_t bar = filter.find('|', pos);
        std::string desc = filter.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
        std::string pattern;
        if (bar != std::string::npos) {
            std::size_t next = filter.find('|', bar + 1);
            pattern = filter.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
            pos = next == std::string::npos ? filter.size() : next + 1;
        } else {
            pos = filter.size();
        }
        if (!out.empty()) out += ";;";
        out += desc;
        // Qt reads the patterns from the parentheses of the description.
        std::string qt_pattern = pattern;
        for (char& c : qt_pattern)
            if (c == ';') c = ' ';
        // The check looks for the pattern as written, semicolons included, so a description that
        // already shows it is left as it is.
        if (!pattern.empty() && desc.find("(" + pattern + ")") == std::string::npos)
            out += " (" + qt_pattern + ")";
    }
    return out;
}

std::optional<std::filesystem::path> QtPrompts::save_file(const std::filesystem::path& initial_dir,
                                                          const std::string& filter) {
    // Overwriting is asked by the caller in the system's own words.
    return chosen(QFileDialog::getSaveFileName(active_parent(), QString(), q(path_utf8(initial_dir)),
                                               q(qt_filter(filter)), nullptr,
                                               QFileDialog::DontConfirmOverwrite));
}

std::optional<std::filesystem::path> QtPrompts::open_file(const std::filesystem::path& initial_dir,
                                                          const std::string& filter) {
    return chosen(QFileDialog::getOpenFileName(active_parent(), QString(), q(path_utf8(initial_dir)),
                                               q(qt_filter(filter))));
}

std::optional<std::filesystem::path> QtPrompts::choose_directory(const std::filesystem::path& initial_dir) {
    return chosen(QFileDialog::getExistingDirectory(active_parent(), QString(), q(path_utf8(initial_dir))));
}

} // namespace gw
