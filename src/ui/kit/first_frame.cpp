#include "ui/kit/first_frame.hpp"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace gw::ui {

namespace {

// Watches the window's paint events; owned by the window, gone once `then` has run.
class FirstFrameWatch final : public QObject {
public:
    FirstFrameWatch(QWidget* window, std::function<void()> then, std::chrono::milliseconds fallback)
        : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
        QTimer::singleShot(fallback, this, &FirstFrameWatch::run);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The frame is flushed as soon as the paint event returns: run after it, from the event loop.
        if (event->type() == QEvent::Paint && watched == parent())
            QMetaObject::invokeMethod(this, &FirstFrameWatch::run, Qt::QueuedConnection);
        return false;
    }

private:
    void run() {
        if (!then_) return;
        parent()->removeEventFilter(this);
        auto then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }

    std::function<void()> then_;
};

} // namespace

void after_first_frame(QWidget* window, std::function<void()> then, std::chrono::milliseconds fallback) {
    new FirstFrameWatch(window, std::move(then), fallback);
}

} // namespace gw::ui
