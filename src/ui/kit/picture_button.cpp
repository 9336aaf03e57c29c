#include "ui/kit/picture_button.hpp"

#include <QPainter>
#include <QPen>

namespace gw::ui {

PictureButton::PictureButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);           // hot tracking
    setFocusPolicy(Qt::TabFocus); // a click gives no focus, so a mark always means the keyboard's
}

void PictureButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    if (!hasFocus()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Highlight), 2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}

} // namespace gw::ui
