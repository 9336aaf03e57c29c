/*
 * Shows the BDT file as a fixed grid for editing: column 0 numbers the rows, column 1 holds the
 * enable check boxes and the other columns hold plain text. table() and set_table() convert
 * between the grid and a BdtTable, so each row button reads the whole table, changes it and writes
 * it back. The enable field's text is kept in each check box's user data. filling_ stops the
 * itemChanged handler from reacting to the window's own writes. on_show() loads the file and
 * records the table as shown.
 */
#include "ui/bacnet/bdt_window.hpp"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "core/bacnet/bdt_document.hpp"
#include "core/common/text.hpp"
#include "ui/bacnet/table_conveniences.hpp"
#include "ui/kit/window_kit.hpp"

namespace gw {

using namespace ui;

namespace {

constexpr int ClientWidth = 824;
constexpr int ClientHeight = 337;
constexpr int GridHeight = 226;
constexpr int RowHeight = 20;
// 15 characters fit the longest dotted address, 255.255.255.255.
constexpr int IpMaxLength = 15;
constexpr int EnableColumn = 1; // grid column of the check boxes
// The grid has one more column than the table, for the row numbers, so grid column c shows table
// column c-1.
constexpr int GridColumns = 1 + static_cast<int>(BdtTable::Columns);
constexpr int ColumnWidths[GridColumns] = {40, 50, 130, 130, 100, 350};
constexpr int ColumnTitles[GridColumns] = {msg::BdtNumberColumn,    msg::BdtEnableColumn,
                                           msg::BdtIpAddressColumn, msg::BdtSubnetMaskColumn,
                                           msg::BdtPortColumn,      msg::BdtMnemonicColumn};
constexpr int ColumnHints[BdtTable::Columns] = {msg::BdtEnableHint, msg::BdtIpAddressHint,
                                                msg::BdtSubnetMaskHint, msg::BdtPortHint,
                                                msg::BdtMnemonicHint};

// The numbers of the rows, as the user sees them.
std::string row_numbers(const std::vector<std::size_t>& rows) {
    std::string numbers;
    for (std::size_t r : rows)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(r + 1);
    return numbers;
}

// The check box shows "Y" (in any letter case, as validation reads it) as checked.
Qt::CheckState check_state_of(const std::string& text) {
    // Any other text, the empty one included, shows as unchecked, while the text itself stays in
    // the item's user data.
    return to_upper_ascii(text) == "Y" ? Qt::Checked : Qt::Unchecked;
}

} // namespace

BdtWindow::BdtWindow(AppContext& ctx, QWidget* parent) : GwDialog(ctx, parent) {
    setObjectName(QStringLiteral("TFBACnet_BDT"));
    make_titled_window(ClientWidth, ClientHeight);

    ACG = make<QTableWidget>(this, "ACG");
    ACG->setGeometry(0, TitlePanelHeight, ClientWidth, GridHeight);
    ACG->setRowCount(static_cast<int>(BdtTable::Rows));
    ACG->setColumnCount(GridColumns);
    ACG->verticalHeader()->hide();
    ACG->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ACG->verticalHeader()->setDefaultSectionSize(RowHeight);
    ACG->horizontalHeader()->setHighlightSections(false);
    ACG->horizontalHeader()->setFixedHeight(RowHeight + 1);
    ACG->setSelectionMode(QAbstractItemView::SingleSelection);
    ACG->setSelectionBehavior(QAbstractItemView::SelectItems);
    for (int c = 0; c < GridColumns; ++c) {
        ACG->setColumnWidth(c, ColumnWidths[c]);
        ACG->setHorizontalHeaderItem(c, new QTableWidgetItem);
    }
    for (int r = 0; r < ACG->rowCount(); ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        // Only enabled, so the number can be neither edited nor selected.
        number->setFlags(Qt::ItemIsEnabled); // the fixed column
        number->setTextAlignment(Qt::AlignCenter);
        number->setBackground(palette().button());
        ACG->setItem(r, 0, number);
        auto* enable = new QTableWidgetItem;
        enable->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        ACG->setItem(r, EnableColumn, enable);
        for (int c = EnableColumn + 1; c < GridColumns; ++c)
            ACG->setItem(r, c, new QTableWidgetItem);
    }
    // Only the IP Address column limits typing; the other columns keep the default editor.
    ACG->setItemDelegateForColumn(EnableColumn + BdtTable::IP_Address,
                                  new MaxLengthDelegate(IpMaxLength, ACG));
    // itemChanged fires for every change to any item, including the window's own setData and
    // setText calls, which enable_toggled filters out.
    connect(ACG, &QTableWidget::itemChanged, this, &BdtWindow::enable_toggled);

    AppState& st = ctx.state;
    // The lambdas read the settings each time they are called, so later changes apply to the open
    // window; st must outlive the conveniences.
    conveniences = new TableConveniences(
        ACG, [&st] { return st.settings.EnableJumpFieldTables; },
        [&st] { return st.settings.DoubleClickAutoSize; });

    const char* names[] = {"Btn_OK", "Btn_Cancel", "Btn_DelRow", "Btn_InsRow", "Btn_CopyRow", "Btn_PasteRow"};
    QPushButton** buttons[] = {&Btn_OK, &Btn_Cancel, &Btn_DelRow, &Btn_InsRow, &Btn_CopyRow, &Btn_PasteRow};
    const int buttonTop = TitlePanelHeight + GridHeight + 7;
    // Six buttons set 130 apart from x 32, each 110 wide; the last ends at 792, inside the
    // 824-wide client area.
    for (int i = 0; i < 6; ++i) {
        *buttons[i] = make<QPushButton>(this, names[i]);
        place(*buttons[i], 32 + i * 130, buttonTop, 110, 28);
        (*buttons[i])->setAutoDefault(false); // Enter belongs to the grid
    }
    connect(Btn_OK, &QPushButton::clicked, this, &BdtWindow::ok_clicked);
    connect(Btn_Cancel, &QPushButton::clicked, this, &BdtWindow::cancel_clicked);
    connect(Btn_DelRow, &QPushButton::clicked, this, &BdtWindow::delete_row_clicked);
    connect(Btn_InsRow, &QPushButton::clicked, this, &BdtWindow::insert_row_clicked);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &BdtWindow::copy_row_clicked);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &BdtWindow::paste_row_clicked);

    Hint_BDT.resize(BdtTable::Columns);
    Set_Lang();
    // The grid starts with an empty table until on_show() reads the file.
    set_table(BdtTable{});
    ACG->setCurrentCell(0, EnableColumn);
}

void BdtWindow::Set_Lang() {
    setWindowTitle(qs(text(msg::BdtTitle)));
    set_subject(text(msg::BdtSubject));
    for (std::size_t i = 0; i < Hint_BDT.size(); ++i)
        Hint_BDT[i] = text(ColumnHints[i]);
    for (int c = 0; c < GridColumns; ++c) {
        QTableWidgetItem* header = ACG->horizontalHeaderItem(c);
        header->setText(qs(text(ColumnTitles[c])));
        // Column 0, the row numbers, has no hint; every other grid column c takes the hint of
        // table column c-1.
        header->setToolTip(c == 0 ? QString() : qs(Hint_BDT[static_cast<std::size_t>(c - 1)]));
    }
    const struct {
        QPushButton* button;
        int text;
        int hint;
    } buttons[] = {
        {Btn_OK, msg::BdtOk, msg::BdtOkHint},
        {Btn_Cancel, msg::BdtCancel, msg::BdtCancelHint},
        {Btn_DelRow, msg::BdtDeleteRow, msg::BdtDeleteRowHint},
        {Btn_InsRow, msg::BdtInsertRow, msg::BdtInsertRowHint},
        {Btn_CopyRow, msg::BdtCopyRow, msg::BdtCopyRowHint},
        {Btn_PasteRow, msg::BdtPasteRow, msg::BdtPasteRowHint},
    };
    for (const auto& b : buttons) {
        b.button->setText(qs(text(b.text)));
        b.button->setToolTip(qs(text(b.hint)));
    }
}

void BdtWindow::on_show() {
    const Loaded<BdtTable> load = read_bdt(ctx_.state.BdtFile);
    set_table(load.value());
    // Read back from the grid, so it holds exactly what the grid shows after loading.
    shown_ = table();
    ACG->setCurrentCell(0, EnableColumn);
    // Clears the flag that paste_check() is given, so a row copied before this showing does not
    // count until the user copies again.
    Do_Copy = false;
    document_read(load);
}

BdtTable BdtWindow::table() const {
    BdtTable t;
    // read_from is not shown in the grid, so it is carried over from the last set_table().
    t.read_from = read_from_;
    for (std::size_t r = 0; r < BdtTable::Rows; ++r)
        for (std::size_t c = 0; c < BdtTable::Columns; ++c) {
            const QTableWidgetItem* item = ACG->item(static_cast<int>(r), EnableColumn + static_cast<int>(c));
            t.cells[r][c] =
                c == BdtTable::Enable ? ss(item->data(Qt::UserRole).toString()) : ss(item->text());
        }
    return t;
}

void BdtWindow::set_table(const BdtTable& t) {
    read_from_ = t.read_from;
    // filling_ stays true while the grid is written, so enable_toggled ignores each itemChanged
    // this fires.
    filling_ = true;
    for (std::size_t r = 0; r < BdtTable::Rows; ++r)
        for (std::size_t c = 0; c < BdtTable::Columns; ++c) {
            QTableWidgetItem* item = ACG->item(static_cast<int>(r), EnableColumn + static_cast<int>(c));
            const std::string& text = t.cells[r][c];
            if (c == BdtTable::Enable) {
                item->setData(Qt::UserRole, qs(text));
                item->setCheckState(check_state_of(text));
            } else {
                item->setText(qs(text));
            }
        }
    filling_ = false;
}

void BdtWindow::enable_toggled(QTableWidgetItem* item) {
    // filling_ also covers the handler's own setData below, which fires itemChanged again.
    if (filling_ || item->column() != EnableColumn) return;
    const std::string current = ss(item->data(Qt::UserRole).toString());
    // A change that leaves the check state in agreement with the stored text, such as a stored y
    // still shown as checked, is not a toggle, and the text is kept.
    if (check_state_of(current) == item->checkState()) return; // not a toggle
    filling_ = true;
    // A toggle stores Y or N and replaces whatever text was read.
    item->setData(Qt::UserRole,
                  item->checkState() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N"));
    filling_ = false;
}

std::size_t BdtWindow::current_row() const {
    const int r = ACG->currentRow();
    // With no current cell, currentRow() is -1 and row 0 is used instead.
    return r < 0 ? 0 : static_cast<std::size_t>(r);
}

bool BdtWindow::check_bdt_rows() {
    return ctx_.report(gw::check_bdt_rows(table()));
}

// Every row with an IP Address is saved, moved up over empty rows (the file ends at the first row without
// an address), and a row read without one that is still as read stays in the file as it was. Anything
// else in a row without an address cannot be saved: the user is asked first.
void BdtWindow::ok_clicked() {
    if (!check_bdt_rows()) return;
    const BdtTable t = table();
    const std::vector<std::size_t> unsaved = t.rows_without_address();
    if (!unsaved.empty() &&
        !ctx_.prompts.warning_yes_no(text(msg::BdtRowsWithoutAddress) + row_numbers(unsaved) +
                                         text(msg::BdtRowsWithoutAddressEnd),
                                     Answer::No))
        return;
    // The compacted table is written, and the dialog closes only when report() returns true.
    if (!ctx_.prompts.report(write_bdt(t.compacted(), ctx_.state.BdtFile))) return;
    accept();
}

void BdtWindow::cancel_clicked() {
    // Without edits the dialog closes at once; with edits, No (the default) keeps it open.
    if (edited() && !ctx_.prompts.confirm_yes_no(text(msg::ExitWithoutSaving), Answer::No)) return;
    reject();
}

void BdtWindow::delete_row_clicked() {
    const std::size_t row = current_row();
    // The question ends with the one-based row number.
    if (!ctx_.prompts.confirm_yes_no(text(msg::BdtDeleteRowQuestion) + std::to_string(row + 1), Answer::No))
        return;
    BdtTable t = table();
    t.delete_row(row);
    set_table(t);
}

void BdtWindow::insert_row_clicked() {
    BdtTable t = table();
    t.insert_row(current_row());
    set_table(t);
}

void BdtWindow::copy_row_clicked() {
    // The row goes to RowClipboard in the shared state, and Do_Copy records that a copy was made
    // since the last showing.
    copy_row(table().cells, current_row(), ctx_.state.RowClipboard);
    Do_Copy = true;
}

void BdtWindow::paste_row_clicked() {
    BdtTable t = table();
    const std::size_t row = current_row();
    // The paste is checked on a copy of the table, so the grid changes only when the check lets
    // the paste through.
    switch (paste_check(t.cells, row, ctx_.state.RowClipboard, Do_Copy, {BdtTable::Enable})) {
    case PasteCheck::NotCopied:
        ctx_.prompts.error(text(msg::PasteNothingCopied));
        return;
    case PasteCheck::BadClipboard:
        ctx_.prompts.error(text(msg::PasteBadClipboard));
        return;
    case PasteCheck::RowInUse:
        if (!ctx_.prompts.confirm_yes_no(text(msg::PasteRowInUse), Answer::No)) return;
        break;
    case PasteCheck::Ready:
        break;
    }
    paste_row(t.cells, row, ctx_.state.RowClipboard);
    set_table(t);
}

} // namespace gw
