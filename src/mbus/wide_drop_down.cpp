/*
 * A combo box whose list is widened to fit its widest item and opened right-aligned with the box,
 * so that a wide list grows leftward. The width holds only for the items present when
 * fit_drop_down_width ran.
 */
#include "mbus/wide_drop_down.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>

namespace gw::ui {

void WideDropDown::fit_drop_down_width(int extra) {
    const QFontMetrics fm(font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
    int w = widest + 12 + extra;
    if (count() > maxVisibleItems()) w += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    drop_down_width_ = w;
    view()->setMinimumWidth(w);
}

void WideDropDown::showPopup() {
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    // A popup that is not a window of its own is left where it is.
    if (!popup || popup == window()) return;
    const QPoint right_edge = mapToGlobal(QPoint(width(), 0));
    popup->move(right_edge.x() - popup->width(), popup->y());
}

} // namespace gw::ui
