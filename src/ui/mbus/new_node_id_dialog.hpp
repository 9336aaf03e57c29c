#pragma once

#include <span>

#include "core/mbus/network_model.hpp"
#include "ui/kit/gw_dialog.hpp"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gw {

// New Node ID: the address a pasted node gets, checked against the nodes already in the network.
class NewNodeIdDialog final : public ui::GwDialog {
    Q_OBJECT
public:
    explicit NewNodeIdDialog(AppContext& ctx, QWidget* parent = nullptr);

    void Set_Lang() override;

    // Presets the addressing kind and both addresses of `copied`; `nodes` is the network the new
    // address must be free in, and must stay unchanged while the dialog is open.
    void preset(const Meter& copied, std::span<const Meter> nodes);
    // After OK: gives `node` the chosen addressing kind and addresses. An address field that does not
    // hold a number (only the one not chosen can) leaves that address as it was.
    void apply(Meter& node) const;

    void ok_clicked();

private:
    QLabel* Label1;
    QRadioButton* RB_Primary;
    QLineEdit* E_Primary;
    QRadioButton* RB_Secondary;
    QLineEdit* E_Secondary;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

    std::span<const Meter> nodes_;
};

} // namespace gw
