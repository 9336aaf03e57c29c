#pragma once

#include <string>
#include <vector>

#include "core/bacnet/bdt_table.hpp"
#include "ui/kit/gw_dialog.hpp"

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace gw {

class TableConveniences;

// Broadcast Distribution Table Access: edits BACnet_BDT.xml in a 10-row grid.
class BdtWindow final : public ui::GwDialog {
    Q_OBJECT
public:
    explicit BdtWindow(AppContext& ctx, QWidget* parent = nullptr);

    // Texts are taken once, at creation; a change of language reaches this window at the next start.
    void Set_Lang() override;
    // Resets the grid and loads BdtFile. A file that is not well-formed or holds more rows than the table is
    // reported and the window is not opened, so OK cannot overwrite it with less than it holds.
    void on_show() override;

    // Validates the grid; shows the first error and returns false.
    bool check_bdt_rows();
    void ok_clicked();
    // Closes without saving; with changes, only after asking (msg::ExitWithoutSaving).
    void cancel_clicked();
    void delete_row_clicked();
    void insert_row_clicked();
    void copy_row_clicked();
    void paste_row_clicked();

    // The grid's cells as the table, and back.
    BdtTable table() const;
    void set_table(const BdtTable& table);
    // Whether the grid differs from the table shown.
    bool edited() const { return table() != shown_; }

    bool Do_Copy = false;
    std::vector<std::string> Hint_BDT; // header hints of columns 1 to 5

protected:
    void cancel_by_escape() override { cancel_clicked(); }

private:
    QTableWidget* ACG;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_DelRow;
    QPushButton* Btn_InsRow;
    QPushButton* Btn_CopyRow;
    QPushButton* Btn_PasteRow;
    TableConveniences* conveniences;

    std::size_t current_row() const;
    void enable_toggled(QTableWidgetItem* item);

    bool filling_ = false;
    // Each grid row's element, as BdtTable holds them.
    std::vector<std::shared_ptr<const pugi::xml_document>> read_from_;
    BdtTable shown_; // as read at the last showing
};

} // namespace gw
