/*
 * Edits the M-Bus network file in a resizable window. On the left is a tree of nodes and their
 * variables backed by a NetworkTreeModel; on the right is a two-page tab panel of node and
 * variable fields; below is a band of file buttons and OK/Cancel. on_show reads the document
 * through load, which refills the model and clears the edited flag. ok_clicked writes the model's
 * nodes and the kept frame back to ctx_.state.MBusFile, while cancel_clicked asks first if
 * anything was edited. lay_out places the children by hand on every resize, within a minimum size
 * computed from fixed widths and the measured tab chrome.
 */
#include "ui/mbus/network_window.hpp"

#include <filesystem>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>

#include "core/common/atomic_file.hpp"
#include "core/common/paths.hpp"
#include "core/image/shared_object_names.hpp"
#include "core/mbus/network_document.hpp"
#include "core/mbus/network_lists.hpp"
#include "ui/kit/window_kit.hpp"
#include "ui/mbus/eng_unit_dialog.hpp"
#include "ui/mbus/network_tree_model.hpp"
#include "ui/mbus/new_node_id_dialog.hpp"
#include "ui/mbus/wide_drop_down.hpp"

namespace gw {

using namespace ui;

namespace {

constexpr int client_width = 834;
constexpr int client_height = 662;
constexpr int panel_width = 330;
constexpr int button_band_height = 40;
// The smallest window: room for the tree beside the panel, and for the taller arrangement of the variable
// page ("By Type": its button is the 15th row, 24 apart from 8) with a margin below it.
constexpr int min_tree_width = 160;
// 8 + 14 * 24 + 26 + 8 = 378: the top margin, fourteen 24-pixel steps to reach the 15th row, the
// 26-pixel button, and the bottom margin.
constexpr int page_height_needed = 8 + 14 * 24 + 26 + 8;
// Import Network, Export... and Import... at the left, OK and Cancel at the right.
constexpr int table_button_width = 90;
// 150 + 2 * 90 + 8 + 236 = 574. Import... starts at 150 + 90 = 240 and ends at 330 (see lay_out),
// followed by an 8-pixel gap and the 236 pixels that OK and Cancel take from the right edge.
constexpr int min_button_band_width = 150 + 2 * table_button_width + 8 + 236;
constexpr int tab_chrome_estimate = 30; // tab bar and frame, until the window is first shown

// A description and a pattern separated by a bar, passed unchanged to open_file.
constexpr const char* import_filter = "XML File (*.xml)|*.xml";
constexpr const char* import_question = "Do you really want to overwrite the existing M-Bus Network?";
constexpr const char* root_label = "M-Bus Network";

// Fills a Combo (QComboBox or a subclass such as WideDropDown) with the entries as UTF-8 text and
// selects the first one. An empty list leaves the index at -1.
template <typename Combo> Combo* make_list(QWidget* parent, const char* name, ListEntries entries) {
    auto* c = make<Combo>(parent, name);
    QStringList items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (std::string_view e : entries)
        items.append(QString::fromUtf8(e.data(), static_cast<qsizetype>(e.size())));
    c->addItems(items); // at once: one insertion instead of one per entry
    c->setCurrentIndex(0);
    return c;
}

// "1" to "250" frames.
const QStringList& cut_after_entries() {
    // Built once on first use and then shared; both build_node_page and on_show add these 250
    // items.
    static const QStringList entries = [] {
        QStringList l;
        for (int i = 1; i <= 250; ++i)
            l.append(QString::number(i));
        return l;
    }();
    return entries;
}

} // namespace

MBusNetworkWindow::MBusNetworkWindow(AppContext& ctx, QWidget* parent) : GwDialog(ctx, parent) {
    setObjectName(QStringLiteral("TFMeter_Bus"));
    // Unlike the fixed-size windows, this one has a maximize box and a size grip, and lay_out lets
    // the tree take any extra width.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    add_title_panel(this, client_width);

    // The model must exist before build_tree, which sets it on the view and gives it the view's
    // disabled-text brush.
    model_ = new NetworkTreeModel(this);
    model_->set_root_label(QString::fromLatin1(root_label));
    build_tree();

    PC_Edit = make<QTabWidget>(this, "PC_Edit");
    TS_Nodes = make<QWidget>(PC_Edit, "TS_Nodes");
    TS_Variables = make<QWidget>(PC_Edit, "TS_Variables");
    PC_Edit->addTab(TS_Nodes, QString());
    PC_Edit->addTab(TS_Variables, QString());
    build_node_page();
    build_variable_page();

    P_Buttons = make<QWidget>(this, "P_Buttons");
    Btn_Import = make<QPushButton>(P_Buttons, "Btn_Import");
    Btn_Export_Table = make<QPushButton>(P_Buttons, "Btn_Export_Table");
    Btn_Import_Table = make<QPushButton>(P_Buttons, "Btn_Import_Table");
    Btn_OK = make<QPushButton>(P_Buttons, "Btn_OK");
    Btn_Cancel = make<QPushButton>(P_Buttons, "Btn_Cancel");

    // Enter in a field must never press a button of this window: OK would save and close.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    connect(Btn_OK, &QPushButton::clicked, this, &MBusNetworkWindow::ok_clicked);
    connect(Btn_Cancel, &QPushButton::clicked, this, &MBusNetworkWindow::cancel_clicked);
    connect(Btn_Import, &QPushButton::clicked, this, &MBusNetworkWindow::import_clicked);
    connect(Btn_Export_Table, &QPushButton::clicked, this, &MBusNetworkWindow::export_table_clicked);
    connect(Btn_Import_Table, &QPushButton::clicked, this, &MBusNetworkWindow::import_table_clicked);
    connect(Btn_Add_Node, &QPushButton::clicked, this, &MBusNetworkWindow::add_node_clicked);
    connect(Btn_Add_Var, &QPushButton::clicked, this, &MBusNetworkWindow::add_value_clicked);
    connect(Btn_Eng_Unit, &QPushButton::clicked, this, &MBusNetworkWindow::unit_clicked);

    // The tab chrome is unknown until the window is shown, so the minimum starts from an estimate
    // and showEvent replaces it. With the estimate the minimum is 574 wide by 69 + 30 + 378 + 40 =
    // 517 high.
    fit_minimum_size(tab_chrome_estimate);
    resize(client_width, client_height);
    // A window not yet shown gets its resize event only when it is shown, so the children are
    // placed now by calling lay_out directly.
    lay_out();
    set_arrangement(false);
    update_field_enabling();
    update_paste_items();
    PC_Edit->setCurrentWidget(TS_Nodes);
    Set_Lang();
}

MBusNetworkWindow::~MBusNetworkWindow() = default;

// The dialogs are only stored here; with a null eng_unit, unit_clicked does nothing.
void MBusNetworkWindow::set_dialogs(NewNodeIdDialog* new_id_node, EngUnitDialog* eng_unit) {
    new_id_node_ = new_id_node;
    eng_unit_ = eng_unit;
}

void MBusNetworkWindow::build_tree() {
    TV_Network = make<QTreeView>(this, "TV_Network");
    TV_Network->setModel(model_);
    TV_Network->setHeaderHidden(true);
    TV_Network->setUniformRowHeights(true);
    TV_Network->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Network->setSelectionMode(QAbstractItemView::SingleSelection);
    TV_Network->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Network->setAllColumnsShowFocus(true);
    // The selection stays visible while another control has the focus.
    QPalette pal = TV_Network->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    TV_Network->setPalette(pal);
    // The model draws off nodes and variables with this palette's disabled-text brush, replacing
    // the application-palette brush it started with.
    model_->set_off_brush(pal.brush(QPalette::Disabled, QPalette::Text));

    connect(TV_Network->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MBusNetworkWindow::tree_selection_changed);
    // clicked also reaches the handler when the user clicks the item that is already selected,
    // which emits no selectionChanged.
    connect(TV_Network, &QTreeView::clicked, this, &MBusNetworkWindow::tree_selection_changed);

    PM_Tree = new QMenu(this);
    PM_Tree->setObjectName(QStringLiteral("PM_Tree"));
    // Each action is created with an empty text and an object name, is connected to its handler,
    // and gets its translated text in Set_Lang.
    auto action = [&](const char* name, void (MBusNetworkWindow::*handler)()) {
        QAction* a = PM_Tree->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    MI_Copy_Var = action("MI_Copy_Var", &MBusNetworkWindow::copy_value_clicked);
    MI_Paste_Var = action("MI_Paste_Var", &MBusNetworkWindow::paste_value_clicked);
    PM_Tree->addSeparator();
    MI_Copy_Node = action("MI_Copy_Node", &MBusNetworkWindow::copy_node_clicked);
    MI_Paste_Node = action("MI_Paste_Node", &MBusNetworkWindow::paste_node_clicked);
    PM_Tree->addSeparator();
    MI_Delete = action("MI_Delete", &MBusNetworkWindow::delete_clicked);
    PM_Tree->addSeparator();
    MI_Apply_Template = action("MI_Apply_Template", &MBusNetworkWindow::apply_template_clicked);
    TV_Network->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TV_Network, &QWidget::customContextMenuRequested, this, &MBusNetworkWindow::show_tree_menu);
}

void MBusNetworkWindow::build_node_page() {
    QWidget* p = TS_Nodes;
    CB_Enable_Node = make<QCheckBox>(p, "CB_Enable_Node");
    place(CB_Enable_Node, 8, 8, 300, 18);
    L_Node_Desc = make<QLabel>(p, "L_Node_Desc");
    place(L_Node_Desc, 8, 35, 70, 16);
    E_Node_Desc = make<QLineEdit>(p, "E_Node_Desc");
    place(E_Node_Desc, 80, 32, 230, 22);
    RB_Primary = make<QRadioButton>(p, "RB_Primary");
    place(RB_Primary, 8, 58, 150, 18);
    E_ID_Primary = make<QLineEdit>(p, "E_ID_Primary");
    place(E_ID_Primary, 160, 56, 150, 22);
    RB_Secondary = make<QRadioButton>(p, "RB_Secondary");
    place(RB_Secondary, 8, 82, 150, 18);
    E_ID_Secondary = make<QLineEdit>(p, "E_ID_Secondary");
    place(E_ID_Secondary, 160, 80, 150, 22);
    // RB_Primary starts checked, so the pair never starts with neither choice set.
    RB_Primary->setChecked(true);
    CB_Node_State = make<QCheckBox>(p, "CB_Node_State");
    place(CB_Node_State, 8, 106, 150, 18);
    CB_NS_VarType = make_list<QComboBox>(p, "CB_NS_VarType", node_state_kinds());
    place(CB_NS_VarType, 160, 104, 150, 22);
    CB_Ident_Num = make<QCheckBox>(p, "CB_Ident_Num");
    place(CB_Ident_Num, 8, 130, 300, 18);
    L_Swap_IN = make<QLabel>(p, "L_Swap_IN");
    place(L_Swap_IN, 8, 155, 150, 16);
    CB_Swap_IN = make_list<QComboBox>(p, "CB_Swap_IN", swap_kinds());
    place(CB_Swap_IN, 160, 152, 150, 22);
    CB_BCDtoINT_IN = make<QCheckBox>(p, "CB_BCDtoINT_IN");
    place(CB_BCDtoINT_IN, 8, 178, 300, 18);
    CB_Send_SND_NKE = make<QCheckBox>(p, "CB_Send_SND_NKE");
    place(CB_Send_SND_NKE, 8, 202, 300, 18);
    CB_Reset_App = make<QCheckBox>(p, "CB_Reset_App");
    place(CB_Reset_App, 8, 226, 300, 18);
    L_Var_List_Type = make<QLabel>(p, "L_Var_List_Type");
    place(L_Var_List_Type, 8, 251, 150, 16);
    CB_Var_List_Type = make_list<QComboBox>(p, "CB_Var_List_Type", var_list_kinds());
    place(CB_Var_List_Type, 160, 248, 150, 22);
    L_Cut_After = make<QLabel>(p, "L_Cut_After");
    place(L_Cut_After, 8, 275, 56, 16);
    CB_Cut_After = make<QComboBox>(p, "CB_Cut_After");
    place(CB_Cut_After, 64, 272, 60, 22);
    // CB_Cut_After is filled here and again in on_show, which clears it first.
    CB_Cut_After->addItems(cut_after_entries());
    L_Frames = make<QLabel>(p, "L_Frames");
    place(L_Frames, 130, 275, 80, 16);
    Btn_Add_Node = make<QPushButton>(p, "Btn_Add_Node");
    place(Btn_Add_Node, 160, 303, 150, 26);
}

void MBusNetworkWindow::build_variable_page() {
    QWidget* p = TS_Variables;
    // Unlike the node page's controls, these are created without a place call.
    CB_Enable_Var = make<QCheckBox>(p, "CB_Enable_Var");
    L_Var_Desc = make<QLabel>(p, "L_Var_Desc");
    E_Var_Desc = make<QLineEdit>(p, "E_Var_Desc");
    L_Type_Data = make<QLabel>(p, "L_Type_Data");
    CB_Type_Data = make_list<WideDropDown>(p, "CB_Type_Data", types_of_data());
    L_VIF_ASCII = make<QLabel>(p, "L_VIF_ASCII");
    E_VIF_ASCII = make<QLineEdit>(p, "E_VIF_ASCII");
    L_Fun_Field = make<QLabel>(p, "L_Fun_Field");
    CB_Fun_Field = make_list<QComboBox>(p, "CB_Fun_Field", function_fields());
    L_Dimension = make<QLabel>(p, "L_Dimension");
    CB_Dimension = make_list<QComboBox>(p, "CB_Dimension", dimensions());
    L_Length = make<QLabel>(p, "L_Length");
    E_Length = make<QLineEdit>(p, "E_Length");
    L_Unit = make<QLabel>(p, "L_Unit");
    CB_Unit = make_list<QComboBox>(p, "CB_Unit", unit_numbers());
    L_Sto_Number = make<QLabel>(p, "L_Sto_Number");
    E_Sto_Number = make<QLineEdit>(p, "E_Sto_Number");
    L_Tariff = make<QLabel>(p, "L_Tariff");
    E_Tariff = make<QLineEdit>(p, "E_Tariff");
    L_VIFE = make<QLabel>(p, "L_VIFE");
    CB_VIFE = make_list<WideDropDown>(p, "CB_VIFE", vife_entries());
    CB_BCDtoINT = make<QCheckBox>(p, "CB_BCDtoINT");
    L_Position = make<QLabel>(p, "L_Position");
    E_Position = make<QLineEdit>(p, "E_Position");
    L_Eng_Unit = make<QLabel>(p, "L_Eng_Unit");
    E_Eng_Unit = make<QLineEdit>(p, "E_Eng_Unit");
    Btn_Eng_Unit = make<QPushButton>(p, "Btn_Eng_Unit");
    // This button's text is fixed here and is not set in Set_Lang.
    Btn_Eng_Unit->setText(QStringLiteral("..."));
    L_BACnet_DataType = make<QLabel>(p, "L_BACnet_DataType");
    CB_BACnet_DataType = make_list<QComboBox>(p, "CB_BACnet_DataType", bacnet_data_types());
    L_Post_Op = make<QLabel>(p, "L_Post_Op");
    CB_Post_Op = make_list<QComboBox>(p, "CB_Post_Op", post_operations());
    Btn_Add_Var = make<QPushButton>(p, "Btn_Add_Var");

    CB_Type_Data->fit_drop_down_width(65);
    CB_VIFE->fit_drop_down_width(30);
    // The filter lets a double-click in the field open the unit picker, as the ... button does.
    E_Eng_Unit->installEventFilter(this);

    auto follow_type = [this](int) { follow_type_of_data(); };
    auto follow_source = [this](int) { follow_unit_source(); };
    // activated fires only when the user picks an entry, so setting an index in code does not run
    // these follow-ups. currentIndexChanged, connected below, fires on every change, whether made
    // by the user or by code, so field enabling always follows the shown values.
    connect(CB_Type_Data, &QComboBox::activated, this, follow_type);
    connect(CB_VIFE, &QComboBox::activated, this, follow_source);
    connect(CB_BACnet_DataType, &QComboBox::activated, this, follow_source);
    connect(CB_Post_Op, &QComboBox::activated, this, follow_source);
    auto enabling = [this](int) { update_field_enabling(); };
    connect(CB_Type_Data, &QComboBox::currentIndexChanged, this, enabling);
    connect(CB_Dimension, &QComboBox::currentIndexChanged, this, enabling);
    reset_variable_page();
}

void MBusNetworkWindow::lay_out() {
    const int w = width();
    const int h = height();
    title_panel()->setGeometry(0, 0, w, TitlePanelHeight);
    // The tree and the panel share the height between the title panel and the button band, clamped
    // at 0 when the window is shorter than both.
    const int body_height = std::max(0, h - TitlePanelHeight - button_band_height);
    // The tree takes whatever width is left beside the 330-pixel panel, and the panel stays pinned
    // to the right edge.
    TV_Network->setGeometry(0, TitlePanelHeight, std::max(0, w - panel_width), body_height);
    PC_Edit->setGeometry(w - panel_width, TitlePanelHeight, panel_width, body_height);
    P_Buttons->setGeometry(0, h - button_band_height, w, button_band_height);
    Btn_Import->setGeometry(8, 6, 130, 28);
    Btn_Export_Table->setGeometry(144, 6, table_button_width, 28);
    Btn_Import_Table->setGeometry(150 + table_button_width, 6, table_button_width, 28);
    // OK and Cancel are placed from the right edge, ending 8 pixels short of it, while the three
    // import buttons stay at fixed offsets from the left.
    Btn_OK->setGeometry(w - 236, 6, 110, 28);
    Btn_Cancel->setGeometry(w - 118, 6, 110, 28);
}

void MBusNetworkWindow::fit_minimum_size(int tab_chrome) {
    // The width is the larger of tree plus panel (490) and the button band (574). The height adds
    // the title, the tab chrome, the page and the button band.
    setMinimumSize(std::max(panel_width + min_tree_width, min_button_band_width),
                   TitlePanelHeight + tab_chrome + page_height_needed + button_band_height);
}

void MBusNetworkWindow::showEvent(QShowEvent* event) {
    // The tab bar and frame take what the style and font give them; now they are known.
    fit_minimum_size(PC_Edit->height() - PC_Edit->currentWidget()->height());
    GwDialog::showEvent(event);
}

void MBusNetworkWindow::resizeEvent(QResizeEvent* event) {
    GwDialog::resizeEvent(event);
    // The base handler runs first, and lay_out then reads the new width and height.
    lay_out();
}

bool MBusNetworkWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == E_Eng_Unit && event->type() == QEvent::MouseButtonDblClick) {
        unit_clicked();
        // Returning true consumes the double-click, so the line edit does not also act on it.
        return true;
    }
    return GwDialog::eventFilter(watched, event);
}

void MBusNetworkWindow::Set_Lang() {
    // Labels go through set_label and buttons and check boxes take setText directly. Every tab,
    // menu and button text is replaced, except the fixed ... button.
    setWindowTitle(qs(text(msg::NetworkTitle)));
    set_subject(text(msg::NetworkSubject));
    Btn_OK->setText(qs(text(msg::NetworkOk)));
    Btn_Cancel->setText(qs(text(msg::NetworkCancel)));
    Btn_Import->setText(qs(text(msg::NetworkImport)));
    Btn_Export_Table->setText(qs(text(msg::NetworkExportTable)));
    Btn_Import_Table->setText(qs(text(msg::NetworkImportTable)));
    PC_Edit->setTabText(0, qs(text(msg::NetworkNodesTab)));
    PC_Edit->setTabText(1, qs(text(msg::NetworkVariablesTab)));

    CB_Enable_Node->setText(qs(text(msg::NodeEnable)));
    set_label(L_Node_Desc, text(msg::NodeDescription));
    RB_Primary->setText(qs(text(msg::NodePrimaryId)));
    RB_Secondary->setText(qs(text(msg::NodeSecondaryId)));
    CB_Node_State->setText(qs(text(msg::NodeState)));
    CB_Ident_Num->setText(qs(text(msg::NodeIdentificationNumber)));
    set_label(L_Swap_IN, text(msg::NodeSwapIdentification));
    CB_BCDtoINT_IN->setText(qs(text(msg::NodeIdentificationBcdToInteger)));
    CB_Send_SND_NKE->setText(qs(text(msg::NodeSendSndNke)));
    CB_Reset_App->setText(qs(text(msg::NodeSendResetApp)));
    set_label(L_Var_List_Type, text(msg::NodeVariablesList));
    set_label(L_Cut_After, text(msg::NodeCutAfter));
    set_label(L_Frames, text(msg::NodeFrames));

    CB_Enable_Var->setText(qs(text(msg::VariableEnable)));
    set_label(L_Var_Desc, text(msg::VariableDescription));
    set_label(L_Type_Data, text(msg::VariableTypeOfData));
    set_label(L_VIF_ASCII, text(msg::VariableVifAscii));
    set_label(L_Fun_Field, text(msg::VariableFunctionField));
    set_label(L_Dimension, text(msg::VariableDimension));
    set_label(L_Length, text(msg::VariableLength));
    set_label(L_Unit, text(msg::VariableUnit));
    set_label(L_Sto_Number, text(msg::VariableStorageNumber));
    set_label(L_Tariff, text(msg::VariableTariff));
    set_label(L_VIFE, text(msg::VariableVife));
    CB_BCDtoINT->setText(qs(text(msg::VariableBcdToInteger)));
    set_label(L_Position, text(msg::VariablePosition));
    set_label(L_Eng_Unit, text(msg::VariableEngUnit));
    set_label(L_BACnet_DataType, text(msg::VariableBacnetDataType));
    set_label(L_Post_Op, text(msg::VariablePostOperation));
    set_button_texts();

    MI_Copy_Var->setText(qs(text(msg::NetworkCopyVariable)));
    MI_Paste_Var->setText(qs(text(msg::NetworkPasteVariable)));
    MI_Copy_Node->setText(qs(text(msg::NetworkCopyNode)));
    MI_Paste_Node->setText(qs(text(msg::NetworkPasteNode)));
    MI_Delete->setText(qs(text(msg::NetworkDeleteItems)));
    MI_Apply_Template->setText(qs(text(msg::NetworkApplyTemplate)));
}

void MBusNetworkWindow::on_show() {
    // The cut-after list is cleared, refilled and reset to its first entry before load reads the
    // document.
    CB_Cut_After->clear();
    CB_Cut_After->addItems(cut_after_entries());
    CB_Cut_After->setCurrentIndex(0);
    load();
}

void MBusNetworkWindow::load() {
    Loaded<NetworkDocument> r = read_network_document(ctx_.state.MBusFile);
    // The frame is kept apart from the nodes and is passed back to write_network_document by
    // ok_clicked.
    frame_ = std::move(r->frame);
    model_->reset(std::move(r->nodes));
    // The root is expanded so the nodes show at once; the selection is then cleared and the panel
    // arrangement is reset as in the constructor.
    TV_Network->expand(model_->root_index());
    select_nothing();
    set_arrangement(false);
    update_paste_items();
    // A freshly loaded document counts as unedited, so Cancel closes without asking until
    // something sets edited.
    edited = false;
    document_read(r);
}

void MBusNetworkWindow::ok_clicked() {
    if (!document_loaded()) return reject(); // nothing was read, so nothing may be written
    // If the write fails, report returns false and the window stays open with its edits intact.
    if (!ctx_.prompts.report(write_network_document(ctx_.state.MBusFile, model_->nodes(), frame_))) return;
    // Told once, after the save: objects sharing a name still build, as they always could.
    const std::string shared = shared_names_warning(
        shared_object_names(ctx_.state.MBusFile, ctx_.state.ParGenFile), ctx_.state.LanguageTable);
    // Nothing is shown when no object names are shared.
    if (!shared.empty()) ctx_.prompts.information(shared);
    // The model is emptied before closing; the next on_show reloads everything from the file
    // anyway.
    model_->clear();
    select_nothing();
    accept();
}

void MBusNetworkWindow::cancel_clicked() {
    // Without edits, Cancel closes at once. With edits, the question defaults to No, and answering
    // No keeps the window open.
    if (edited && !ctx_.prompts.confirm_yes_no(text(msg::ExitWithoutSaving), Answer::No)) return;
    reject();
}

void MBusNetworkWindow::import_clicked() {
    auto chosen = ctx_.prompts.open_file(ctx_.state.ProjectDir, import_filter);
    if (!chosen) return;
    // The chosen file must read as a network before anything on disk changes.
    const Loaded<std::string> bytes = read_file(*chosen);
    // report handles a failed read; a file that is simply absent passes it and is caught by
    // found() below.
    if (!ctx_.prompts.report(bytes)) return;
    if (!bytes.found()) {
        ctx_.prompts.error("Cannot read \"" + path_utf8(*chosen) + "\"");
        return;
    }
    // The bytes are parsed only to check them. The parsed network is dropped, and the same bytes
    // are what get written.
    if (!ctx_.prompts.report(read_network_text(bytes.value(), path_utf8(*chosen)))) return;
    std::error_code ec;
    // exists with an error_code does not throw; if the check fails it returns false, and the file
    // is then written without asking.
    if (std::filesystem::exists(ctx_.state.MBusFile, ec) &&
        !ctx_.prompts.confirm_yes_no(import_question, Answer::No))
        return;
    // write_file_atomic replaces the file as a whole. On success on_show reloads the window from
    // it, dropping any unsaved edits.
    if (!ctx_.prompts.report(write_file_atomic(ctx_.state.MBusFile, bytes.value()))) return;
    on_show();
}

void MBusNetworkWindow::unit_clicked() {
    if (!eng_unit_) return;
    // set_unit fills the picker's field and its name label from the current text.
    eng_unit_->set_unit(E_Eng_Unit->text());
    // Only an accepted picker changes the field, and its text is copied as it stands without being
    // checked.
    if (eng_unit_->show_modal() == QDialog::Accepted) E_Eng_Unit->setText(eng_unit_->unit_text());
}

} // namespace gw
