#pragma once

#include <string>

#include "ui/kit/gw_dialog.hpp"

class QLabel;
class QListWidget;
class QPushButton;

namespace gw {

// Open Configuration: lists the configurations and preselects the active one.
class OpenConfigurationDialog final : public ui::GwDialog {
    Q_OBJECT
public:
    explicit OpenConfigurationDialog(AppContext& ctx, QWidget* parent = nullptr);

    void on_show() override; // Load_Existing_Configuration
    void Set_Lang() override;

    // The chosen configuration; Open_Project opens it when the dialog closes with OK.
    std::string Name_Conf;

private:
    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

} // namespace gw
