#pragma once

#include "ui/kit/gw_dialog.hpp"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gw {

// The BACnet engineering unit picker: a unit number typed or picked from the grouped unit list.
class EngUnitDialog final : public ui::GwDialog {
    Q_OBJECT
public:
    explicit EngUnitDialog(AppContext& ctx, QWidget* parent = nullptr);

    void on_show() override;
    void Set_Lang() override;

    // The caller's part of opening: the unit in the field and its name beside it.
    void set_unit(const QString& unit_text);
    // The field as it stands; the caller checks it.
    QString unit_text() const;

    void type_changed();
    void select_clicked();

private:
    QLabel* L_Selected;
    QLineEdit* E_Eng_Unit;
    QLabel* L_Eng_Unit_Name;
    QGroupBox* GB_New_Unit;
    QLabel* L_Type;
    QComboBox* CB_Type;
    QLabel* L_Unit;
    QComboBox* CB_Unit;
    QPushButton* Btn_Select;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

    void show_name();
};

} // namespace gw
