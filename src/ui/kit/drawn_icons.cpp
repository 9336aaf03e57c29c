/*
 * Paints the main window's three picture icons onto a transparent square pixmap with antialiasing.
 * Each drawing function scales every coordinate by the side length, so one shape serves any size.
 */
#include "ui/kit/drawn_icons.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace gw::ui {

namespace {

const QColor Ink(0x30, 0x5a, 0x9c);

// An outlined white circle with a dot and a rounded bar below it. At size 32 the outline is 2 px
// wide and the circle spans 2.56 to 29.44.
void information(QPainter& p, qreal s) {
    p.setPen(QPen(Ink, s / 16));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QRectF(s * 0.44, s * 0.22, s * 0.12, s * 0.12));
    p.drawRoundedRect(QRectF(s * 0.445, s * 0.40, s * 0.11, s * 0.38), s * 0.03, s * 0.03);
}

// A white rounded sheet with three round-capped lines across it, at 32%, 50% and 68% of the
// height.
void options(QPainter& p, qreal s) {
    p.setPen(QPen(Ink, s / 16));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(s * 0.14, s * 0.10, s * 0.72, s * 0.80), s * 0.08, s * 0.08);
    p.setPen(QPen(Ink, s / 12, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {0.32, 0.50, 0.68})
        p.drawLine(QPointF(s * 0.30, s * y), QPointF(s * 0.70, s * y));
}

// Two crossed strokes, one eighth of the side thick, running corner to corner within the 22% to
// 78% square.
void close(QPainter& p, qreal s) {
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), s / 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.22, s * 0.22), QPointF(s * 0.78, s * 0.78));
    p.drawLine(QPointF(s * 0.78, s * 0.22), QPointF(s * 0.22, s * 0.78));
}

} // namespace

QIcon drawn_icon(DrawnIcon kind, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case DrawnIcon::Information:
        information(p, size);
        break;
    case DrawnIcon::Options:
        options(p, size);
        break;
    case DrawnIcon::Close:
        close(p, size);
        break;
    }
    return QIcon(pixmap);
}

} // namespace gw::ui
