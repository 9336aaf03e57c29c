#pragma once

#include <functional>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace gw::test {

// For the few places where a real modal loop must run: once the loop has started, `act` receives the
// active modal window (it should close it, e.g. by clicking OK or Cancel).
inline void when_modal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) act(modal);
    });
}

// Finds a child control by its system name.
template <typename T> T* control(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

} // namespace gw::test
