#pragma once

#include <functional>
#include <source_location>
#include <type_traits>
#include <utility>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace gw::test {

// Watches, while it lives, for a modal window opening over those already open, and hands the first one
// to `answer`. A window the answer leaves open is closed, and the test fails: it must not hang.
class ModalWatch {
public:
    ModalWatch(std::function<void(QWidget*)> answer, std::source_location where);
    ~ModalWatch();
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    bool answered() const { return answered_; }

private:
    void look();

    std::function<void(QWidget*)> answer_;
    std::source_location where_;
    QPointer<QWidget> before_;
    QTimer timer_;
    bool answered_ = false;
};

void report_no_modal(std::source_location where);
void refuse_modal(QWidget* modal, std::source_location where);

// Runs `open`, which must show a modal window and run its loop; `answer` receives that window and should
// close it (e.g. by clicking OK or Cancel). The test fails when no modal window appeared while `open`
// ran. Returns what `open` returns.
template <typename Open>
decltype(auto) answer_modal(Open&& open, std::function<void(QWidget*)> answer,
                            std::source_location where = std::source_location::current()) {
    ModalWatch watch(std::move(answer), where);
    if constexpr (std::is_void_v<std::invoke_result_t<Open>>) {
        std::forward<Open>(open)();
        if (!watch.answered()) report_no_modal(where);
    } else {
        auto result = std::forward<Open>(open)();
        if (!watch.answered()) report_no_modal(where);
        return result;
    }
}

// Runs `open`, which must not show a modal window: one that appears is closed and fails the test.
template <typename Open>
decltype(auto) expect_no_modal(Open&& open, std::source_location where = std::source_location::current()) {
    ModalWatch watch([where](QWidget* modal) { refuse_modal(modal, where); }, where);
    return std::forward<Open>(open)();
}

// Finds a child control by its system name; fails the test when there is none of that name and type.
template <typename T> T* control(const QWidget* window, const char* name) {
    T* found = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found) ADD_FAILURE() << "no control " << name << " of that type";
    return found;
}

} // namespace gw::test
