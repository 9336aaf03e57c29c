#pragma once

#include "ui/kit/gw_dialog.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gw {

// New Configuration: asks for a name and creates the configuration directory with its "bin".
class NewProjectDialog final : public ui::GwDialog {
    Q_OBJECT
public:
    explicit NewProjectDialog(AppContext& ctx, QWidget* parent = nullptr);

    void on_show() override;
    void Set_Lang() override;
    void ok_clicked();

private:
    QLabel* Label1;
    QLineEdit* E_New_Proj;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

} // namespace gw
