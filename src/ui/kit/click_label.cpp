/*
 * Emits clicked only when the left button is released inside the label, then lets QLabel handle
 * the release as usual.
 */
#include "ui/kit/click_label.hpp"

#include <QMouseEvent>

namespace gw::ui {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace gw::ui
