/*
 * Lets the user tick the meters of a network that should take another meter's variables. preset
 * builds one checkable row per meter except the source, storing each row's network position under
 * meter_role. chosen walks the rows and returns the positions of the ticked ones. Because rows
 * follow network order and skip the source, the result is ascending and never holds the source.
 * preset also sets the source label used in the prompt, so it must run before the dialog opens.
 */
#include "ui/mbus/template_targets_dialog.hpp"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/mbus/tree_labels.hpp"
#include "ui/kit/window_kit.hpp"

namespace gw {

using namespace ui;

namespace {

constexpr int client_width = 420;
constexpr int client_height = 440;
// Item data role that holds the meter's position in the network span.
constexpr int meter_role = Qt::UserRole;

} // namespace

TemplateTargetsDialog::TemplateTargetsDialog(AppContext& ctx, QWidget* parent) : GwDialog(ctx, parent) {
    setObjectName(QStringLiteral("TFMeterTemplate"));
    make_titled_window(client_width, client_height);

    L_Prompt = make<QLabel>(this, "L_Prompt");
    L_Prompt->setWordWrap(true);
    place(L_Prompt, 16, 77, client_width - 32, 32);
    LB_Targets = make<QListWidget>(this, "LB_Targets");
    // The list fills the space between the prompt and the button row: 440 - 113 - 44 = 283 pixels
    // tall.
    place(LB_Targets, 16, 113, client_width - 32, client_height - 113 - 44);
    LB_Targets->setUniformItemSizes(true); // thousands of meters list at once

    Btn_Select_All = make<QPushButton>(this, "Btn_Select_All");
    place(Btn_Select_All, 16, client_height - 36, 110, 28);
    Btn_OK = make<QPushButton>(this, "Btn_OK");
    place(Btn_OK, client_width - 226, client_height - 36, 100, 28);
    Btn_Cancel = make<QPushButton>(this, "Btn_Cancel");
    place(Btn_Cancel, client_width - 116, client_height - 36, 100, 28);
    Btn_OK->setDefault(true);

    connect(Btn_Select_All, &QPushButton::clicked, this, &TemplateTargetsDialog::select_all_clicked);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TemplateTargetsDialog::Set_Lang() {
    setWindowTitle(qs(text(msg::TemplateTargetsTitle)));
    set_subject(text(msg::TemplateTargetsTitle));
    // source_label_ is empty until preset sets it, so the constructor's first Set_Lang shows the
    // prompt alone.
    set_label(L_Prompt, text(msg::TemplateTargetsPrompt) + source_label_);
    Btn_Select_All->setText(qs(text(msg::TemplateSelectAll)));
    Btn_OK->setText(qs(text(msg::NetworkOk)));
    Btn_Cancel->setText(qs(text(msg::NetworkCancel)));
}

void TemplateTargetsDialog::preset(std::span<const Meter> nodes, std::size_t source) {
    // Requires source < nodes.size(). Rows are numbered from 1, so source 0 shows as "1 - "
    // followed by its node label.
    source_label_ = std::to_string(source + 1) + " - " + node_label(nodes[source]);
    Set_Lang(); // made when first needed, so it takes the language in use now
    // Clearing first lets the same dialog be preset again for another source without keeping the
    // earlier rows.
    LB_Targets->clear();
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (k == source) continue;
        auto* item =
            new QListWidgetItem(qs(std::to_string(k + 1) + " - " + node_label(nodes[k])), LB_Targets);
        // Rows are enabled and checkable but not selectable; only their tick state counts.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The stored position can differ from the row index: with source 1, row 1 holds position
        // 2, because the rows after the source shift up by one.
        item->setData(meter_role, static_cast<qulonglong>(k));
    }
}

std::vector<std::size_t> TemplateTargetsDialog::chosen() const {
    std::vector<std::size_t> out;
    for (int r = 0; r < LB_Targets->count(); ++r) {
        const QListWidgetItem* item = LB_Targets->item(r);
        if (item->checkState() == Qt::Checked)
            out.push_back(static_cast<std::size_t>(item->data(meter_role).toULongLong()));
    }
    return out;
}

void TemplateTargetsDialog::select_all_clicked() {
    // Ticks every row; this button never unticks any.
    for (int r = 0; r < LB_Targets->count(); ++r)
        LB_Targets->item(r)->setCheckState(Qt::Checked);
}

} // namespace gw
