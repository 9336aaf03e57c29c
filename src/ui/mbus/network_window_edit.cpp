// Adding, modifying, deleting, copying and pasting nodes and variables in the network window.
#include <QAction>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTreeView>

#include "ui/mbus/network_tree_model.hpp"
#include "ui/mbus/network_window.hpp"
#include "ui/mbus/new_node_id_dialog.hpp"

namespace gw {

namespace {

constexpr const char* delete_all_question = "Are you sure to want to cancel all Nodes?";
constexpr const char* delete_node_question = "Are you sure to want to cancel this Node?";
constexpr const char* delete_variable_question = "Are you sure to want to cancel this Variable?";

} // namespace

// The node button modifies only while a node itself is selected in modify mode; with a variable,
// the root or nothing selected, the node page's fields become a new meter appended after the
// others.
void MBusNetworkWindow::add_node_clicked() {
    if (node_modify_ && Sel_Node >= 0 && Sel_Var < 0)
        modify_node();
    else
        add_node();
}

// The variable button modifies the selected variable in modify mode; otherwise, once a node is
// selected, the page's fields become a new variable appended to that node's list.
void MBusNetworkWindow::add_value_clicked() {
    if (var_modify_ && Sel_Var >= 0)
        modify_variable();
    else if (Sel_Node >= 0)
        add_variable();
    // With the root or nothing selected there is no node to add to.
}

void MBusNetworkWindow::add_node() {
    // check_meter_fields(false) judges the page as an addition; a failed check is reported and
    // nothing is appended or marked changed.
    if (!ctx_.report(check_meter_fields(false))) return;
    model_->append_node(node_from_page(Meter{}));
    // The root is expanded so that the appended meter shows in the tree.
    TV_Network->expand(model_->root_index());
    changed();
}

void MBusNetworkWindow::modify_node() {
    if (!ctx_.report(check_meter_fields(true))) return;
    // Starting from the stored meter keeps any list code the page shows blank (see index_or)
    // instead of resetting it.
    const Meter n = node_from_page(model_->nodes()[Sel_Node]);
    model_->set_node_fields(Sel_Node, n);
    // The node's variables now show in its (possibly new) arrangement.
    set_arrangement(n.by_position());
    changed();
}

void MBusNetworkWindow::add_variable() {
    if (!ctx_.report(check_variable())) return;
    // Built from an empty MeterValue, so a list showing no entry gives that field MeterValue's
    // default code.
    model_->append_variable(Sel_Node, variable_from_page(MeterValue{}));
    TV_Network->expand(model_->node_index(Sel_Node));
    changed();
}

void MBusNetworkWindow::modify_variable() {
    if (!ctx_.report(check_variable())) return;
    // page_base is the selected variable here, so codes its lists cannot show survive the
    // modification.
    model_->set_variable(Sel_Node, Sel_Var, variable_from_page(page_base()));
    changed();
}

// With no node selected the whole network is cleared, with a node that node and its variables go,
// with a variable only it goes; each asks first with No as the default, and a No changes nothing,
// not even edited.
void MBusNetworkWindow::delete_clicked() {
    if (Sel_Node < 0) {
        if (!ctx_.prompts.confirm_yes_no(delete_all_question, Answer::No)) return;
        model_->clear();
        TV_Network->expand(model_->root_index());
    } else if (Sel_Var < 0) {
        if (!ctx_.prompts.confirm_yes_no(delete_node_question, Answer::No)) return;
        model_->remove_node(Sel_Node);
    } else {
        if (!ctx_.prompts.confirm_yes_no(delete_variable_question, Answer::No)) return;
        model_->remove_variable(Sel_Node, Sel_Var);
    }
    // The stored positions no longer match the tree, so the selection is dropped and the pages
    // follow it to the empty state.
    select_nothing();
    changed();
}

void MBusNetworkWindow::copy_value_clicked() {
    if (Sel_Node < 0) return ctx_.prompts.error(text(msg::NetworkSelectVariableOfNode));
    if (Sel_Var < 0) return ctx_.prompts.error(text(msg::NetworkSelectVariable));
    // The buffer holds its own copy of the record, so later edits to or deletion of the source
    // leave it as copied.
    Copy_Var = model_->nodes()[Sel_Node].values[Sel_Var];
    update_paste_items();
}

void MBusNetworkWindow::paste_value_clicked() {
    if (!Copy_Var) return ctx_.prompts.error(text(msg::NetworkCopyVariableFirst));
    if (Sel_Node < 0) return ctx_.prompts.error(text(msg::NetworkSelectNodeToPasteInto));
    // The copy is appended without check_variable, and the buffer stays filled so it can be pasted
    // again.
    model_->append_variable(Sel_Node, *Copy_Var);
    TV_Network->expand(model_->node_index(Sel_Node));
    changed();
}

void MBusNetworkWindow::copy_node_clicked() {
    if (Sel_Node < 0) return ctx_.prompts.error(text(msg::NetworkSelectNode));
    Copy_Node = model_->nodes()[Sel_Node];
    update_paste_items();
}

void MBusNetworkWindow::paste_node_clicked() {
    // Nothing happens when no meter was copied or set_dialogs has not supplied the dialog.
    if (!Copy_Node || !new_id_node_) return;
    new_id_node_->preset(*Copy_Node, model_->nodes());
    // The dialog sees the copied meter and all current meters; only on acceptance does apply write
    // into a fresh copy, leaving Copy_Node as it was for later pastes.
    if (new_id_node_->show_modal() != QDialog::Accepted) return;
    Meter node = *Copy_Node;
    new_id_node_->apply(node);
    model_->append_node(std::move(node));
    TV_Network->expand(model_->root_index());
    changed();
}

void MBusNetworkWindow::select_nothing() {
    // tree_selection_changed is called directly so that Sel_Node, Sel_Var, the pages and the
    // button texts follow the empty selection before this method returns.
    TV_Network->selectionModel()->clear();
    tree_selection_changed();
}

void MBusNetworkWindow::update_paste_items() {
    // Each paste item is enabled once its buffer holds a record.
    MI_Paste_Var->setEnabled(Copy_Var.has_value());
    MI_Paste_Node->setEnabled(Copy_Node.has_value());
}

void MBusNetworkWindow::show_tree_menu(const QPoint& pos) {
    // pos is in the viewport's coordinates; popup needs screen coordinates.
    PM_Tree->popup(TV_Network->viewport()->mapToGlobal(pos));
}

} // namespace gw
