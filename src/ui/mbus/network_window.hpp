#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/common/check_result.hpp"
#include "core/common/xml_document.hpp"
#include "core/mbus/network_model.hpp"
#include "ui/kit/gw_dialog.hpp"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeView;
class QWidget;

namespace gw {

namespace ui {
class WideDropDown;
}
class NetworkTreeModel;
class NewNodeIdDialog;
class EngUnitDialog;
class TemplateTargetsDialog;

// The M-Bus network window: the meters the converter polls and the values read from each, edited in a
// tree and two pages, saved to M_Bus.xml on OK.
class MBusNetworkWindow final : public ui::GwDialog {
    Q_OBJECT
public:
    explicit MBusNetworkWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~MBusNetworkWindow() override;

    // The two small dialogs this window opens; created after it.
    void set_dialogs(NewNodeIdDialog* new_id_node, EngUnitDialog* eng_unit);

    void Set_Lang() override;
    // Loads M_Bus.xml. A document that cannot be read is reported and the window does not open, so that
    // a later OK cannot save part of it over the whole.
    void on_show() override;

    void ok_clicked();
    void cancel_clicked();
    void import_clicked();
    void add_node_clicked();
    void add_value_clicked();
    void unit_clicked();
    void copy_value_clicked();
    void paste_value_clicked();
    void copy_node_clicked();
    void paste_node_clicked();
    void delete_clicked();
    void export_table_clicked();
    void import_table_clicked();
    void apply_template_clicked();
    // Meter `from`'s variables onto `targets` (positions), after the preview and the question.
    void apply_template(std::size_t from, const std::vector<std::size_t>& targets);

    // The records as they stand and the window's state.
    NetworkTreeModel& model() { return *model_; }
    int Sel_Node = -1;
    int Sel_Var = -1;
    bool edited = false;
    // Copy buffers: they live as long as the program, across showings and configurations.
    std::optional<MeterValue> Copy_Var;
    std::optional<Meter> Copy_Node;

protected:
    // Escape is Cancel, with its question when something was changed.
    void cancel_by_escape() override { cancel_clicked(); }
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* TV_Network;
    QMenu* PM_Tree;
    QAction* MI_Copy_Var;
    QAction* MI_Paste_Var;
    QAction* MI_Copy_Node;
    QAction* MI_Paste_Node;
    QAction* MI_Delete;
    QAction* MI_Apply_Template;
    QTabWidget* PC_Edit;
    QWidget* TS_Nodes;
    QWidget* TS_Variables;
    QWidget* P_Buttons;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_Import;
    QPushButton* Btn_Export_Table;
    QPushButton* Btn_Import_Table;

    // Page "Nodes"
    QCheckBox* CB_Enable_Node;
    QLabel* L_Node_Desc;
    QLineEdit* E_Node_Desc;
    QRadioButton* RB_Primary;
    QLineEdit* E_ID_Primary;
    QRadioButton* RB_Secondary;
    QLineEdit* E_ID_Secondary;
    QCheckBox* CB_Node_State;
    QComboBox* CB_NS_VarType;
    QCheckBox* CB_Ident_Num;
    QLabel* L_Swap_IN;
    QComboBox* CB_Swap_IN;
    QCheckBox* CB_BCDtoINT_IN;
    QCheckBox* CB_Send_SND_NKE;
    QCheckBox* CB_Reset_App;
    QLabel* L_Var_List_Type;
    QComboBox* CB_Var_List_Type;
    QLabel* L_Cut_After;
    QComboBox* CB_Cut_After;
    QLabel* L_Frames;
    QPushButton* Btn_Add_Node;

    // Page "Variables"
    QCheckBox* CB_Enable_Var;
    QLabel* L_Var_Desc;
    QLineEdit* E_Var_Desc;
    QLabel* L_Type_Data;
    ui::WideDropDown* CB_Type_Data;
    QLabel* L_VIF_ASCII;
    QLineEdit* E_VIF_ASCII;
    QLabel* L_Fun_Field;
    QComboBox* CB_Fun_Field;
    QLabel* L_Dimension;
    QComboBox* CB_Dimension;
    QLabel* L_Length;
    QLineEdit* E_Length;
    QLabel* L_Unit;
    QComboBox* CB_Unit;
    QLabel* L_Sto_Number;
    QLineEdit* E_Sto_Number;
    QLabel* L_Tariff;
    QLineEdit* E_Tariff;
    QLabel* L_VIFE;
    ui::WideDropDown* CB_VIFE;
    QCheckBox* CB_BCDtoINT;
    QLabel* L_Position;
    QLineEdit* E_Position;
    QLabel* L_Eng_Unit;
    QLineEdit* E_Eng_Unit;
    QPushButton* Btn_Eng_Unit;
    QLabel* L_BACnet_DataType;
    QComboBox* CB_BACnet_DataType;
    QLabel* L_Post_Op;
    QComboBox* CB_Post_Op;
    QPushButton* Btn_Add_Var;

    // Construction (network_window.cpp)
    void build_tree();
    void build_node_page();
    void build_variable_page();
    void lay_out();
    // The smallest size at which every control of either page and every button shows whole.
    void fit_minimum_size(int tab_chrome);
    void load();

    // Pages (network_window_pages.cpp)
    void tree_selection_changed();
    void show_node(const Meter& node);
    void show_variable(const MeterValue& var);
    void reset_variable_page();
    void clear_for_new_node();
    void set_arrangement(bool by_position);
    void set_button_texts();
    void update_field_enabling();
    Meter node_from_page(const Meter& base) const;
    MeterValue variable_from_page(const MeterValue& base) const;
    // The record the variable page edits: the selected variable, or a new one.
    MeterValue page_base() const;
    CheckResult check_meter_fields(bool modify) const;
    CheckResult check_variable() const;
    void follow_type_of_data();
    void follow_unit_source();
    bool by_position_ = false; // the variable page's arrangement

    // Edits (network_window_edit.cpp)
    void add_node();
    void modify_node();
    void add_variable();
    void modify_variable();
    void changed() { edited = true; }
    void select_nothing();
    void update_paste_items();
    void show_tree_menu(const QPoint& pos);

    // The meters' table and templates (network_window_table.cpp)
    void take_nodes(std::vector<Meter> nodes);

    NetworkTreeModel* model_;
    NewNodeIdDialog* new_id_node_ = nullptr;
    EngUnitDialog* eng_unit_ = nullptr;
    TemplateTargetsDialog* template_targets_ = nullptr; // made when first needed
    xml::RecordFrame frame_;   // what the document holds around its nodes, written back in its place
    bool node_modify_ = false; // "MODIFY NODE" rather than "ADD NODE"
    bool var_modify_ = false;  // "MODIFY VARIABLE" rather than "ADD VARIABLE"
};

} // namespace gw
