/*
 * Widens a combo box's open list to fit its longest entry and aligns the list's right edge with
 * the field's. fit_drop_down_width records the extra and drops the cached width; drop_down_width
 * remeasures on its next call.
 */
#include "ui/mbus/wide_drop_down.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>

namespace gw::ui {

void WideDropDown::fit_drop_down_width(int extra) {
    extra_ = extra;
    drop_down_width_ = -1;
}

int WideDropDown::drop_down_width() const {
    // Until fit_drop_down_width is called extra_ stays -1, and 0 sets no minimum width.
    if (extra_ < 0) return 0;
    if (drop_down_width_ < 0) {
        const QFontMetrics fm(font());
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
        int w = widest + 12 + extra_;
        if (count() > maxVisibleItems()) w += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        drop_down_width_ = w;
    }
    return drop_down_width_;
}

void WideDropDown::showPopup() {
    view()->setMinimumWidth(drop_down_width());
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    if (!popup || popup == window()) return;
    const QPoint right_edge = mapToGlobal(QPoint(width(), 0));
    popup->move(right_edge.x() - popup->width(), popup->y());
}

} // namespace gw::ui
