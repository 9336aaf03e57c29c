#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>

namespace gw {

// Draws the device list's lines: blue, and a line of an address that did not answer in red, its
// address in a first column of 70 pixels and "[NOT FOUND]" from there on.
class DeviceLineDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int SecondColumn = 70;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// The list of the scan's notifications, one line each, kept scrolled to its last line.
class DeviceListView final : public QListWidget {
    Q_OBJECT
public:
    explicit DeviceListView(QWidget* parent = nullptr);
    void add_line(const QString& line);
};

} // namespace gw
