#pragma once

#include <functional>

#include <QObject>
#include <QStyledItemDelegate>

class QTableWidget;

namespace gw {

// The two table conveniences of the settings, for any grid whose column 0 holds row numbers:
// - while `jump` says so, Enter moves (once pending events are handled) the current cell one column right,
// from the last column to
//   column 1 of the next row, and from the last row back to the first, also while a cell is edited;
// - while `auto_size` says so, a double click on a column header fits the column to its content.
// The settings are asked at each key press and click, so a change in the options applies at once.
// Owned by the table.
class TableConveniences final : public QObject {
    Q_OBJECT
public:
    TableConveniences(QTableWidget* table, std::function<bool()> jump, std::function<bool()> auto_size);

    // Moves the current cell as Enter does.
    void move_to_next_cell();
    void header_double_clicked(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* table_;
    std::function<bool()> jump_;
    std::function<bool()> auto_size_;
};

// An in-place editor that takes at most `max_length` characters.
class MaxLengthDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    MaxLengthDelegate(int max_length, QObject* parent)
        : QStyledItemDelegate(parent), max_length_(max_length) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    int max_length_;
};

} // namespace gw
