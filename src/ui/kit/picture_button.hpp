#pragma once

#include <QToolButton>

namespace gw::ui {

// A picture button with hot tracking (the main window's Information, Options and Close). Its picture
// fills it, so the style's own focus mark does not show; it draws one of its own while it has the
// keyboard focus, so that Tab shows where Space and Enter will act.
class PictureButton final : public QToolButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace gw::ui
