#include "ui/options/logo.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace gw {

QPixmap gatewright_logo(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 100.0, size / 100.0);

    // A rounded tile in the program's blue.
    QLinearGradient tile(0, 0, 0, 100);
    tile.setColorAt(0, QColor(0x2f, 0x6f, 0xb5));
    tile.setColorAt(1, QColor(0x17, 0x3f, 0x73));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(2, 2, 96, 96), 16, 16);

    // The gate: two posts under an arch.
    QPen white(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(white);
    p.setBrush(Qt::NoBrush);
    QPainterPath gate;
    gate.moveTo(30, 78);
    gate.lineTo(30, 44);
    gate.arcTo(QRectF(30, 24, 40, 40), 180, -180);
    gate.lineTo(70, 78);
    p.drawPath(gate);

    // The two networks meeting at the gate: a line of meters on the left, a bus on the right.
    p.setPen(QPen(QColor(0xf2, 0xb7, 0x05), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 64), QPointF(30, 64));
    p.drawLine(QPointF(70, 64), QPointF(88, 64));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xb7, 0x05));
    for (double x : {12.0, 88.0})
        p.drawEllipse(QPointF(x, 64), 5, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 64), 6, 6);
    return pm;
}

} // namespace gw
