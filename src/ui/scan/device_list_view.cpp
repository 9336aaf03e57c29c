/*
 * Paints the scan's device list and appends lines to it. The delegate lets the style draw the
 * item's background and selection, then draws the text itself. A line with the not-found marker is
 * split into an address column and the marker, and other lines are drawn whole with tabs expanded.
 */
#include "ui/scan/device_list_view.hpp"

#include <QPainter>

namespace gw {

namespace {

const QString not_found = QStringLiteral("[NOT FOUND]");
constexpr int TextMargin = 2;

} // namespace

void DeviceLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString line = opt.text;
    // The text is cleared so that drawControl paints only the background and selection, not the
    // text a second time.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const bool selected = opt.state & QStyle::State_Selected;
    const bool missing = line.contains(not_found);
    QColor colour = missing ? QColor(255, 0, 0) : QColor(0, 0, 255);
    // A selected line uses the palette's highlighted-text colour instead of red or blue, so it
    // stays readable on the selection.
    if (selected) colour = opt.palette.color(QPalette::HighlightedText);

    painter->save();
    painter->setFont(opt.font);
    painter->setPen(colour);
    const QRect r = opt.rect;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (missing) {
        // The address is the text before the first '[', trimmed; for "12 [NOT FOUND]" that is
        // "12".
        const QString address = line.left(line.indexOf(QLatin1Char('['))).trimmed();
        painter->drawText(QRect(r.left() + TextMargin, r.top(), SecondColumn - TextMargin, r.height()), flags,
                          address);
        painter->drawText(QRect(r.left() + SecondColumn, r.top(), r.width() - SecondColumn, r.height()),
                          flags, not_found);
    } else {
        painter->drawText(r.adjusted(TextMargin, 0, 0, 0), flags | Qt::TextExpandTabs, line);
    }
    painter->restore();
}

DeviceListView::DeviceListView(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new DeviceLineDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void DeviceListView::add_line(const QString& line) {
    addItem(line);
    scrollToBottom();
}

} // namespace gw
