/*
 * Polls on a 1 ms QTimer for a modal window other than the one active when the watch began. It
 * hands the first such window to the answer exactly once. If that window is still visible
 * afterwards, it fails the test at the caller's location and closes the window. refuse_modal and
 * report_no_modal turn the two other outcomes into failures at that same location.
 */
#include "support/modal.hpp"

#include <QApplication>
#include <QDialog>

namespace gw::test {

// before_ keeps an outer modal window, such as the dialog whose answer makes a nested watch, from
// counting as the new one.
ModalWatch::ModalWatch(std::function<void(QWidget*)> answer, std::source_location where)
    : answer_(std::move(answer)), where_(where), before_(QApplication::activeModalWidget()) {
    // Looked for on every turn of whichever event loop runs, the window's own included.
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start();
}

ModalWatch::~ModalWatch() {
    timer_.stop();
}

namespace {

// A dialog is rejected so that its exec() returns QDialog::Rejected; other windows are just
// closed.
void close_window(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

} // namespace

void ModalWatch::look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == before_) return;
    // Stopped before the answer runs, so the event loops the answer itself starts cannot make this
    // watch take a second window.
    timer_.stop();
    answered_ = true;
    // A QPointer turns null if the answer destroys the window, so the check below never uses a
    // deleted widget.
    QPointer<QWidget> window = modal;
    answer_(modal);
    if (window && window->isVisible()) {
        ADD_FAILURE_AT(where_.file_name(), static_cast<int>(where_.line()))
            << "the modal window " << window->objectName().toStdString() << " was left open";
        close_window(window);
    }
}

void refuse_modal(QWidget* modal, std::source_location where) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "a modal window opened: " << modal->objectName().toStdString();
    close_window(modal);
}

void report_no_modal(std::source_location where) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "no modal window appeared";
}

} // namespace gw::test
