#pragma once

#include <span>
#include <vector>

#include "core/mbus/network_model.hpp"
#include "ui/kit/gw_dialog.hpp"

class QLabel;
class QListWidget;
class QPushButton;

namespace gw {

// Meter Template: the meters that take the variables of the meter chosen in the network window.
class TemplateTargetsDialog final : public ui::GwDialog {
    Q_OBJECT
public:
    explicit TemplateTargetsDialog(AppContext& ctx, QWidget* parent = nullptr);

    void Set_Lang() override;

    // Lists every meter of `nodes` but `source`, none of them chosen.
    void preset(std::span<const Meter> nodes, std::size_t source);
    // The positions of the meters chosen, in network order.
    std::vector<std::size_t> chosen() const;

    void select_all_clicked();

private:
    QLabel* L_Prompt;
    QListWidget* LB_Targets;
    QPushButton* Btn_Select_All;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

    std::string source_label_;
};

} // namespace gw
