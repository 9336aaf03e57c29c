#include "ui/bacnet/table_conveniences.hpp"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include "core/bacnet/table_rows.hpp"

namespace gw {

namespace {

bool is_enter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TableConveniences::TableConveniences(QTableWidget* table, std::function<bool()> jump,
                                     std::function<bool()> auto_size)
    : QObject(table), table_(table), jump_(std::move(jump)), auto_size_(std::move(auto_size)) {
    // An in-place editor passes Enter on to the grid, so one filter serves both while editing and not.
    table_->installEventFilter(this);

    QHeaderView* header = table_->horizontalHeader();
    // The view fits a column on a double click of its divider by itself; that too follows the setting.
    disconnect(header, &QHeaderView::sectionHandleDoubleClicked, table_, nullptr);
    connect(header, &QHeaderView::sectionDoubleClicked, this, &TableConveniences::header_double_clicked);
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
            &TableConveniences::header_double_clicked);
}

void TableConveniences::move_to_next_cell() {
    const GridPosition next = enter_next_cell({table_->currentRow(), table_->currentColumn()},
                                              table_->rowCount(), table_->columnCount());
    // Changing the current cell also commits and closes an open editor.
    if (next.row != table_->currentRow() || next.column != table_->currentColumn())
        table_->setCurrentCell(next.row, next.column);
}

void TableConveniences::header_double_clicked(int column) {
    if (auto_size_ && auto_size_()) table_->resizeColumnToContents(column);
}

bool TableConveniences::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && is_enter(event) && jump_ && jump_()) {
        // From an in-place editor the delegate has already queued the commit of the text; move after it.
        QMetaObject::invokeMethod(this, &TableConveniences::move_to_next_cell, Qt::QueuedConnection);
        return true; // consumed
    }
    return false;
}

QWidget* MaxLengthDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(max_length_);
    return editor;
}

} // namespace gw
