// The two editing pages of the network window: what they show for the selection, their arrangements,
// and the records they make.
#include <limits>

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>

#include "core/common/parse_int.hpp"
#include "core/mbus/network_checks.hpp"
#include "core/mbus/network_lists.hpp"
#include "ui/kit/window_kit.hpp"
#include "ui/mbus/network_tree_model.hpp"
#include "ui/mbus/network_window.hpp"
#include "ui/mbus/wide_drop_down.hpp"

namespace gw {

using namespace ui;

namespace {

// A stored code outside the list shows no entry.
void set_index(QComboBox* c, int code) {
    // Example: code 7 in a list of 5 entries, or code -1, sets index -1, so the list shows blank
    // rather than a wrong entry.
    c->setCurrentIndex(code >= 0 && code < c->count() ? code : -1);
}

// A list showing no entry keeps the code the record had, so that a code this window cannot show
// survives an edit of the record's other fields.
template <typename T> T index_or(const QComboBox* c, T kept) {
    // Example: a blank list (-1) with kept code 9 returns 9; a list at index 2 returns 2 whatever
    // was kept.
    const int i = c->currentIndex();
    return i < 0 ? kept : static_cast<T>(i);
}

template <typename T> void take_number(const QLineEdit* field, T& value) {
    // The text is parsed within T's own range, so text that does not parse, or a number T cannot
    // hold, leaves value as it was; for an 8-bit unsigned T, "300" changes nothing.
    auto v = parse_int_in(ss(field->text()), std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (v) value = static_cast<T>(*v);
}

QString number(std::int64_t v) {
    return QString::number(v);
}

} // namespace

void MBusNetworkWindow::tree_selection_changed() {
    // Only the first selected index counts; an empty selection gives a default Item, which falls
    // to the default branch.
    const QModelIndexList selected = TV_Network->selectionModel()->selectedIndexes();
    const NetworkTreeModel::Item it =
        selected.isEmpty() ? NetworkTreeModel::Item{} : model_->item(selected.first());
    switch (it.kind) {
    // A node: the node page shows it in modify mode, the variable page is reset to a new
    // variable's defaults, and the variable page takes the node's arrangement.
    case NetworkTreeModel::Item::Node: {
        const Meter& node = model_->nodes()[it.node];
        Sel_Node = it.node;
        Sel_Var = -1;
        show_node(node);
        node_modify_ = true;
        var_modify_ = false;
        reset_variable_page();
        set_arrangement(node.by_position());
        PC_Edit->setCurrentWidget(TS_Nodes);
        break;
    }
    // A variable: the node page shows its parent too, but the node button adds rather than
    // modifies, since node_modify_ is false.
    case NetworkTreeModel::Item::Variable: {
        const Meter& node = model_->nodes()[it.node];
        Sel_Node = it.node;
        Sel_Var = it.var;
        show_node(node);
        show_variable(node.values[it.var]);
        node_modify_ = false;
        var_modify_ = true;
        set_arrangement(node.by_position());
        PC_Edit->setCurrentWidget(TS_Variables);
        break;
    }
    // Root or nothing: no selection indices and both buttons add; clear_for_new_node resets only
    // some node fields, so the description, addresses and the last two lists keep what was shown.
    default:
        Sel_Node = -1;
        Sel_Var = -1;
        node_modify_ = false;
        var_modify_ = false;
        clear_for_new_node();
        break;
    }
    // Last, because the texts follow the two mode flags set above.
    set_button_texts();
}

void MBusNetworkWindow::set_button_texts() {
    Btn_Add_Node->setText(qs(text(node_modify_ ? msg::NodeModify : msg::NodeAdd)));
    Btn_Add_Var->setText(qs(text(var_modify_ ? msg::VariableModify : msg::VariableAdd)));
}

void MBusNetworkWindow::show_node(const Meter& n) {
    CB_Enable_Node->setChecked(n.Enable);
    E_Node_Desc->setText(qs(n.Description));
    (n.uses_secondary() ? RB_Secondary : RB_Primary)->setChecked(true);
    E_ID_Primary->setText(number(n.Node_ID_Primary));
    E_ID_Secondary->setText(number(n.Node_ID_Secondary));
    // Stored integer flags show as checked for any non-zero value.
    CB_Node_State->setChecked(n.Node_State != 0);
    set_index(CB_NS_VarType, n.NS_VarType);
    CB_Ident_Num->setChecked(n.Ident_Num != 0);
    set_index(CB_Swap_IN, n.Swap_Ident);
    CB_BCDtoINT_IN->setChecked(n.BCDtoINT_IN != 0);
    CB_Send_SND_NKE->setChecked(n.Send_SNK != 0);
    CB_Reset_App->setChecked(n.Reset_App != 0);
    set_index(CB_Var_List_Type, n.Var_List_Type);
    set_index(CB_Cut_After, n.Cut_After);
}

void MBusNetworkWindow::show_variable(const MeterValue& v) {
    CB_Enable_Var->setChecked(v.Enable);
    E_Var_Desc->setText(qs(v.Description));
    set_index(CB_Type_Data, v.Type_Of_Data);
    E_VIF_ASCII->setText(qs(v.VIF_ASCII));
    set_index(CB_Fun_Field, v.Function_Field);
    set_index(CB_Dimension, v.Dimension);
    E_Length->setText(number(v.Length));
    set_index(CB_Unit, v.unit);
    E_Sto_Number->setText(number(v.Storage_Number));
    E_Tariff->setText(number(v.Tariff));
    set_index(CB_VIFE, v.VIFE);
    CB_BCDtoINT->setChecked(v.BCDtoINT);
    E_Position->setText(number(v.Position));
    E_Eng_Unit->setText(number(v.BACnet_EngUnit));
    set_index(CB_BACnet_DataType, v.BACnet_DataType);
    set_index(CB_Post_Op, v.Post_Operation);
}

void MBusNetworkWindow::reset_variable_page() {
    // A new variable's defaults: enabled, every list at its first entry, numbers 0, position 1 and
    // no engineering unit.
    CB_Enable_Var->setChecked(true);
    E_Var_Desc->clear();
    for (QComboBox* c : {static_cast<QComboBox*>(CB_Type_Data), CB_Fun_Field, CB_Dimension, CB_Unit,
                         static_cast<QComboBox*>(CB_VIFE), CB_BACnet_DataType, CB_Post_Op})
        c->setCurrentIndex(0);
    E_Sto_Number->setText(QStringLiteral("0"));
    E_Tariff->setText(QStringLiteral("0"));
    E_VIF_ASCII->clear();
    E_Length->setText(QStringLiteral("0"));
    E_Position->setText(QStringLiteral("1"));
    E_Eng_Unit->setText(number(list_code::NoUnits));
    CB_BCDtoINT->setChecked(false);
}

void MBusNetworkWindow::clear_for_new_node() {
    // These node flags read back as 0 or 1 in node_from_page; the variable page's engineering
    // unit, BACnet type and post operation are reset here too.
    for (QCheckBox* c : {CB_Send_SND_NKE, CB_Reset_App, CB_Node_State, CB_Ident_Num, CB_BCDtoINT_IN})
        c->setChecked(false);
    CB_Enable_Node->setChecked(true);
    CB_NS_VarType->setCurrentIndex(0);
    CB_Swap_IN->setCurrentIndex(0);
    E_Eng_Unit->setText(number(list_code::NoUnits));
    CB_BACnet_DataType->setCurrentIndex(0);
    CB_Post_Op->setCurrentIndex(0);
}

// Lays out the variable page for one arrangement: each row is a label and a field at a fixed
// position, rows 24 px apart from top 8; controls not in the chosen arrangement stay hidden.
void MBusNetworkWindow::set_arrangement(bool by_position) {
    by_position_ = by_position;
    struct Row {
        QWidget* label;
        QWidget* field;
    };
    // The by-type arrangement: the M-Bus record fields (type, VIF, function, dimension, unit,
    // storage, tariff, VIFE) but no position or BACnet type.
    const Row by_type_rows[] = {
        {CB_Enable_Var, nullptr},   {L_Var_Desc, E_Var_Desc},    {L_Type_Data, CB_Type_Data},
        {L_VIF_ASCII, E_VIF_ASCII}, {L_Fun_Field, CB_Fun_Field}, {L_Dimension, CB_Dimension},
        {L_Length, E_Length},       {L_Unit, CB_Unit},           {L_Sto_Number, E_Sto_Number},
        {L_Tariff, E_Tariff},       {L_VIFE, CB_VIFE},           {CB_BCDtoINT, nullptr},
        {L_Eng_Unit, E_Eng_Unit},   {L_Post_Op, CB_Post_Op},     {nullptr, Btn_Add_Var},
    };
    // The by-position arrangement: dimension, length and position, plus the BACnet data type the
    // other arrangement lacks.
    const Row by_position_rows[] = {
        {CB_Enable_Var, nullptr},    {L_Var_Desc, E_Var_Desc},
        {L_Dimension, CB_Dimension}, {L_Length, E_Length},
        {CB_BCDtoINT, nullptr},      {L_Position, E_Position},
        {L_Eng_Unit, E_Eng_Unit},    {L_BACnet_DataType, CB_BACnet_DataType},
        {L_Post_Op, CB_Post_Op},     {nullptr, Btn_Add_Var},
    };
    // Hidden controls keep their values: they are still stored with the record.
    for (QWidget* w : TS_Variables->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->hide();

    constexpr int label_left = 8;
    constexpr int field_left = 128;
    constexpr int field_width = 158;
    constexpr int unit_field_width = 129;
    constexpr int button_left = 261;
    int top = 8;
    // std::span lets one loop serve either array without copying it.
    auto rows = by_position ? std::span<const Row>(by_position_rows) : std::span<const Row>(by_type_rows);
    for (const Row& r : rows) {
        if (r.label) {
            // A checkbox spans 300 px from the row top; a label sits 3 px lower in the 118 px (128
            // - 8 - 2) before the field column.
            const bool is_box = qobject_cast<QCheckBox*>(r.label) != nullptr;
            place(r.label, label_left, is_box ? top : top + 3, is_box ? 300 : field_left - label_left - 2,
                  is_box ? 18 : 16);
            r.label->show();
        }
        // The unit field is narrower so its button fits in the column: it runs from 261 to 128 +
        // 158 = 286, 25 px wide.
        if (r.field == E_Eng_Unit) {
            place(E_Eng_Unit, field_left, top, unit_field_width, 22);
            place(Btn_Eng_Unit, button_left, top, field_left + field_width - button_left, 22);
            Btn_Eng_Unit->show();
        } else if (r.field == Btn_Add_Var) {
            place(Btn_Add_Var, field_left, top, field_width, 26);
        } else if (r.field) {
            place(r.field, field_left, top, field_width, 22);
        }
        if (r.field) r.field->show();
        // Example: the ten by-position rows take tops 8, 32, ... 224.
        top += 24;
    }
}

void MBusNetworkWindow::update_field_enabling() {
    // The ASCII VIF field is editable only for its type of data, and the length only for the
    // variable-length dimension; both keep their text while disabled.
    E_VIF_ASCII->setEnabled(CB_Type_Data->currentIndex() == list_code::TypeVifAscii);
    E_Length->setEnabled(CB_Dimension->currentIndex() == list_code::DimVariableLength);
}

Meter MBusNetworkWindow::node_from_page(const Meter& base) const {
    // The copy keeps base's fields, but its variable list is emptied, so the result carries only
    // the meter's own fields.
    Meter n = base;
    n.values.clear();
    n.Enable = CB_Enable_Node->isChecked();
    n.Description = ss(E_Node_Desc->text());
    // 1 is the secondary address type, 0 the primary.
    n.Node_ID_Type = RB_Secondary->isChecked() ? 1 : 0;
    // An address that is not a number (only an unchecked one can be) leaves the record's address.
    take_number(E_ID_Primary, n.Node_ID_Primary);
    take_number(E_ID_Secondary, n.Node_ID_Secondary);
    n.Node_State = CB_Node_State->isChecked() ? 1 : 0;
    n.NS_VarType = index_or(CB_NS_VarType, base.NS_VarType);
    n.Ident_Num = CB_Ident_Num->isChecked() ? 1 : 0;
    n.Swap_Ident = index_or(CB_Swap_IN, base.Swap_Ident);
    n.BCDtoINT_IN = CB_BCDtoINT_IN->isChecked() ? 1 : 0;
    n.Send_SNK = CB_Send_SND_NKE->isChecked() ? 1 : 0;
    n.Reset_App = CB_Reset_App->isChecked() ? 1 : 0;
    n.Var_List_Type = index_or(CB_Var_List_Type, base.Var_List_Type);
    n.Cut_After = index_or(CB_Cut_After, base.Cut_After);
    // IN_VarType is reset to 0 whatever base held.
    n.IN_VarType = 0;
    return n;
}

MeterValue MBusNetworkWindow::variable_from_page(const MeterValue& base) const {
    MeterValue v = base;
    v.Enable = CB_Enable_Var->isChecked();
    v.Description = ss(E_Var_Desc->text());
    v.Type_Of_Data = index_or(CB_Type_Data, base.Type_Of_Data);
    v.Function_Field = index_or(CB_Fun_Field, base.Function_Field);
    v.Dimension = index_or(CB_Dimension, base.Dimension);
    v.unit = index_or(CB_Unit, base.unit);
    take_number(E_Sto_Number, v.Storage_Number);
    take_number(E_Tariff, v.Tariff);
    v.VIFE = index_or(CB_VIFE, base.VIFE);
    v.BCDtoINT = CB_BCDtoINT->isChecked();
    v.VIF_ASCII = ss(E_VIF_ASCII->text());
    // An empty length field stores 0, whereas the other number fields go through take_number alone
    // and keep base's value when their text does not parse.
    if (E_Length->text().isEmpty())
        v.Length = 0;
    else
        take_number(E_Length, v.Length);
    take_number(E_Position, v.Position);
    take_number(E_Eng_Unit, v.BACnet_EngUnit);
    v.BACnet_DataType = index_or(CB_BACnet_DataType, base.BACnet_DataType);
    v.Post_Operation = index_or(CB_Post_Op, base.Post_Operation);
    return v;
}

MeterValue MBusNetworkWindow::page_base() const {
    // Sel_Var is only set together with Sel_Node, so a variable index here always comes with its
    // node.
    return Sel_Var >= 0 ? model_->nodes()[Sel_Node].values[Sel_Var] : MeterValue{};
}

CheckResult MBusNetworkWindow::check_meter_fields(bool modify) const {
    // The checks receive the address texts as typed, not parsed numbers, so text that is not a
    // number reaches them.
    const std::string primary = ss(E_ID_Primary->text());
    const std::string secondary = ss(E_ID_Secondary->text());
    const MeterInput in{CB_Enable_Node->isChecked(), RB_Secondary->isChecked(), primary, secondary};
    return check_meter_input(in, model_->nodes(), Sel_Node, modify ? MeterEdit::Modify : MeterEdit::Add);
}

CheckResult MBusNetworkWindow::check_variable() const {
    // List codes come from the record the page would make, including kept codes of blank lists;
    // number fields go as raw text, since take_number would quietly keep the old value for text
    // that does not parse.
    const MeterValue v = variable_from_page(page_base());
    const std::string sto = ss(E_Sto_Number->text());
    const std::string tariff = ss(E_Tariff->text());
    const std::string length = ss(E_Length->text());
    const std::string position = ss(E_Position->text());
    const std::string unit = ss(E_Eng_Unit->text());
    ValueInput in;
    in.by_position = by_position_;
    in.type_of_data = v.Type_Of_Data;
    in.dimension = v.Dimension;
    in.vife = v.VIFE;
    in.bacnet_data_type = v.BACnet_DataType;
    in.post_operation = v.Post_Operation;
    in.storage_number = sto;
    in.tariff = tariff;
    in.length = length;
    in.position = position;
    in.eng_unit = unit;
    return check_value_input(in);
}

void MBusNetworkWindow::follow_type_of_data() {
    // Only in the by-type arrangement, where the type list shows: the unit field is overwritten
    // with the default for the type and VIFE, replacing any unit typed before.
    if (CB_Type_Data->isHidden()) return;
    const MeterValue v = variable_from_page(page_base());
    E_Eng_Unit->setText(number(default_engineering_unit(v.Type_Of_Data, v.VIFE)));
}

void MBusNetworkWindow::follow_unit_source() {
    const MeterValue v = variable_from_page(page_base());
    // Only the type whose unit comes from the VIFE follows a unit change; when the VIFE list is
    // hidden the unit becomes NoUnits.
    if (v.Type_Of_Data != list_code::TypeInVife) return;
    const int unit =
        CB_VIFE->isHidden() ? list_code::NoUnits : default_engineering_unit(v.Type_Of_Data, v.VIFE);
    E_Eng_Unit->setText(number(unit));
}

} // namespace gw
