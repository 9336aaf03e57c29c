/*
 * Asks for the address a pasted node gets. preset fills both address fields and the addressing
 * kind from the copied meter and keeps the network's span. ok_clicked checks the typed address
 * against that span before closing, and apply writes the choice into the node afterwards. preset
 * must run before the dialog opens, since ok_clicked reads nodes_.
 */
#include "ui/mbus/new_node_id_dialog.hpp"

#include <limits>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/common/parse_int.hpp"
#include "core/mbus/network_checks.hpp"
#include "ui/kit/window_kit.hpp"

namespace gw {

using namespace ui;

namespace {

// Parses the field over the whole int32 range; a text that does not parse leaves address
// untouched, so apply keeps the node's old value for that kind.
void take_address(const QLineEdit* field, std::int32_t& address) {
    auto v = parse_int_in(ss(field->text()), std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max());
    if (v) address = static_cast<std::int32_t>(*v);
}

} // namespace

NewNodeIdDialog::NewNodeIdDialog(AppContext& ctx, QWidget* parent) : GwDialog(ctx, parent) {
    setObjectName(QStringLiteral("TFNewIDNode"));
    make_titled_window(265, 195);

    Label1 = make<QLabel>(this, "Label1");
    place(Label1, 16, 77, 233, 16);
    RB_Primary = make<QRadioButton>(this, "RB_Primary");
    place(RB_Primary, 16, 101, 130, 18);
    E_Primary = make<QLineEdit>(this, "E_Primary");
    place(E_Primary, 150, 99, 99, 22);
    RB_Secondary = make<QRadioButton>(this, "RB_Secondary");
    place(RB_Secondary, 16, 129, 130, 18);
    E_Secondary = make<QLineEdit>(this, "E_Secondary");
    place(E_Secondary, 150, 127, 99, 22);
    // Primary is only the starting choice; preset replaces it with the copied meter's kind.
    RB_Primary->setChecked(true);

    Btn_OK = make<QPushButton>(this, "Btn_OK");
    place(Btn_OK, 32, 159, 97, 28);
    Btn_Cancel = make<QPushButton>(this, "Btn_Cancel");
    place(Btn_Cancel, 136, 159, 97, 28);
    Btn_OK->setDefault(true);

    connect(Btn_OK, &QPushButton::clicked, this, &NewNodeIdDialog::ok_clicked);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void NewNodeIdDialog::Set_Lang() {
    setWindowTitle(qs(text(msg::NewNodeIdTitle)));
    set_subject(text(msg::NewNodeIdSubject));
    Btn_OK->setText(qs(text(msg::NewNodeIdOk)));
    Btn_Cancel->setText(qs(text(msg::NewNodeIdCancel)));
    set_label(Label1, text(msg::NewNodeIdPrompt));
    RB_Primary->setText(qs(text(msg::NewNodeIdPrimary)));
    RB_Secondary->setText(qs(text(msg::NewNodeIdSecondary)));
}

void NewNodeIdDialog::preset(const Meter& copied, std::span<const Meter> nodes) {
    nodes_ = nodes;
    (copied.uses_secondary() ? RB_Secondary : RB_Primary)->setChecked(true);
    E_Primary->setText(QString::number(copied.Node_ID_Primary));
    E_Secondary->setText(QString::number(copied.Node_ID_Secondary));
}

void NewNodeIdDialog::apply(Meter& node) const {
    // Secondary checked stores 1, anything else 0.
    node.Node_ID_Type = RB_Secondary->isChecked() ? 1 : 0;
    take_address(E_Primary, node.Node_ID_Primary);
    take_address(E_Secondary, node.Node_ID_Secondary);
}

void NewNodeIdDialog::ok_clicked() {
    // Both raw field texts go to the check together with the network. When ctx_.report returns
    // false the dialog stays open with the entries as typed, so the user can correct them.
    if (!ctx_.report(check_new_meter_address(RB_Secondary->isChecked(), ss(E_Primary->text()),
                                             ss(E_Secondary->text()), nodes_)))
        return;
    accept();
}

} // namespace gw
