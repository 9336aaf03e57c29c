/*
 * Watches a group's octet fields and turns a typed dot into a move to the next field, selecting
 * that field's text as a Tab would.
 */
#include "ui/kit/octet_dot_filter.hpp"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>

namespace gw::ui {

OctetDotFilter::OctetDotFilter(std::vector<QLineEdit*> order, QObject* parent)
    : QObject(parent), order_(std::move(order)) {
    for (QLineEdit* e : order_)
        e->installEventFilter(this);
}

namespace {

// When the next field is hidden, disabled or cannot take focus, the focus simply stays where it
// is.
bool can_take_focus(const QWidget* w) {
    return w->isEnabled() && w->isVisibleTo(w->window()) && w->focusPolicy() != Qt::NoFocus;
}

} // namespace

bool OctetDotFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    if (static_cast<QKeyEvent*>(event)->text() != QLatin1String(".")) return false;
    auto it = std::find(order_.begin(), order_.end(), watched);
    if (it == order_.end()) return false;
    if (++it != order_.end() && can_take_focus(*it)) {
        (*it)->setFocus(Qt::TabFocusReason);
        (*it)->selectAll(); // as a tab into the field does
    }
    // Returning true drops the dot whether or not the focus moved, so it never reaches the field.
    return true;
}

} // namespace gw::ui
