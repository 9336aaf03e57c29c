/*
 * Drives the M-Bus network window through its widgets the way a user would, against a network
 * document written to the project's file. It checks the tree, the edit pages, the prompts shown
 * and the file written back. The NetworkWindow fixture opens a new project, hands the window its
 * node-address and engineering-unit dialogs, and keeps Qt's model checks on the tree through every
 * edit. show_with writes a document and calls on_show, which loads it. Selecting a tree item sets
 * Sel_Node and Sel_Var, which decide whether the Add buttons add or modify.
 */
#include "ui/mbus/network_window.hpp"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest/QTest>

#include "core/mbus/network_document.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "support/model_checks.hpp"
#include "support/record_printers.hpp"
#include "ui/mbus/eng_unit_dialog.hpp"
#include "ui/mbus/network_tree_model.hpp"
#include "ui/mbus/new_node_id_dialog.hpp"
#include "ui/mbus/wide_drop_down.hpp"

namespace gw {
namespace {

using test::answer_modal;
using test::control;
using test::fixture;
using test::read_file;
using test::write_file;
using Kind = test::ScriptedPrompts::Kind;

// The exact text of the address-clash error, trailing space included, shared by several tests.
const std::string already_used = "Error!! ID Node is already used ";

// A network to work on: node 0 "By Type" on primary 5 with a variable, node 1 "By Position" on
// secondary 7 (its primary 9 unused) with a variable, node 2 disabled on primary 12.
constexpr const char* small_network =
    "<M-Bus_Network>"
    "<Nodo Enable_Node=\"1\" ID_Primary=\"5\" ID_Secondary=\"1\" Descrizione=\"Heat\" Node_ID_Type=\"0\">"
    "<Variabile Enable=\"1\" Desc=\"Energy\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/></Nodo>"
    "<Nodo Enable_Node=\"1\" ID_Primary=\"9\" ID_Secondary=\"7\" Descrizione=\"Water\" Node_ID_Type=\"1\""
    " Var_List_Type=\"1\">"
    "<Variabile Enable=\"1\" Desc=\"Volume\" Type=\"2\" Fun_Field=\"0\" Dim=\"2\" Position=\"3\"/></Nodo>"
    "<Nodo Enable_Node=\"0\" ID_Primary=\"12\" ID_Secondary=\"1\" Descrizione=\"Spare\"/>"
    "</M-Bus_Network>";

struct NetworkWindow : test::GuiFixture {
    // The window and both dialogs are declared before checks, so they are built first and
    // w.model() exists when checks attaches to it.
    MBusNetworkWindow w{ctx};
    NewNodeIdDialog new_id{ctx};
    EngUnitDialog eng_unit{ctx};
    test::ModelChecks checks{&w.model()}; // on the tree through every edit

    NetworkWindow() {
        open_new_project("Site");
        // Gives the window the address dialog it opens on Paste Node and the unit dialog it opens
        // from the unit button, so tests can answer them.
        w.set_dialogs(&new_id, &eng_unit);
    }

    void show_with(const std::string& document) {
        write_file(state.MBusFile, document);
        w.on_show();
        // A document that fails to load stops the calling test here, printing the errors the
        // window reported.
        ASSERT_TRUE(w.document_loaded()) << testing::PrintToString(prompts.errors());
    }

    // Looks a child control up by object name; a missing one is reported under its name and
    // returned as null.
    template <typename T> T* c(const char* name) {
        T* x = control<T>(&w, name);
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    void click(const char* name) { c<QPushButton>(name)->click(); }
    void type(const char* name, const QString& text) { c<QLineEdit>(name)->setText(text); }
    void pick(const char* name, int index) {
        QComboBox* box = c<QComboBox>(name);
        box->setCurrentIndex(index);
        // Qt emits activated only for user picks, not for setCurrentIndex from code, so pick emits
        // it itself to act as a user would.
        emit box->activated(index);
    }
    void menu(const char* name) { c<QAction>(name)->trigger(); }
    QString text_of(const char* name) { return c<QLineEdit>(name)->text(); }

    // Setting the tree view's current index is what moves Sel_Node and Sel_Var, as the tests
    // check.
    void select(const QModelIndex& index) { c<QTreeView>("TV_Network")->setCurrentIndex(index); }
    void select_root() { select(w.model().root_index()); }
    void select_node(int n) { select(w.model().node_index(n)); }
    void select_variable(int n, int v) { select(w.model().variable_index(n, v)); }

    // Every label of the tree, depth first.
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        const QAbstractItemModel& m = w.model();
        // Row 0 at the top level is the root item; its label comes first, then its nodes and their
        // variables.
        const QModelIndex root = m.index(0, 0);
        out.push_back(m.data(root).toString().toStdString());
        for (int n = 0; n < m.rowCount(root); ++n) {
            const QModelIndex node = m.index(n, 0, root);
            out.push_back(m.data(node).toString().toStdString());
            for (int v = 0; v < m.rowCount(node); ++v)
                out.push_back(m.data(m.index(v, 0, node)).toString().toStdString());
        }
        return out;
    }

    // Fills the node page for a new node.
    void node_page(bool enabled, bool secondary, const QString& primary, const QString& second = "1") {
        c<QCheckBox>("CB_Enable_Node")->setChecked(enabled);
        c<QRadioButton>(secondary ? "RB_Secondary" : "RB_Primary")->setChecked(true);
        type("E_ID_Primary", primary);
        type("E_ID_Secondary", second);
        type("E_Node_Desc", "New");
    }
};

TEST_F(NetworkWindow, ShowsTheDocumentAndOkWritesItBackUnchanged) {
    // The fixture is also the expected output: OK must write it back byte for byte.
    const std::string original = read_file(fixture("mbus/every_attribute.xml"));
    show_with(original);
    EXPECT_EQ(labels(), (std::vector<std::string>{"M-Bus Network",
                                                  "ID 12345678 - Heat & <flow> \"A\" \u00b0C", "VAR - Energy",
                                                  "VAR - ", "ID 0 - ", "VAR - Flow", "ID 1 - Empty meter"}));
    EXPECT_TRUE(c<QTreeView>("TV_Network")->isExpanded(w.model().root_index()));
    // Loading selects nothing and leaves the window unedited.
    EXPECT_EQ(w.Sel_Node, -1);
    EXPECT_FALSE(w.edited);

    select_variable(0, 0);
    // 4294967295 is the largest 32-bit unsigned value, shown in full in the field.
    EXPECT_EQ(text_of("E_Sto_Number"), "4294967295");
    // Modifying without changing anything keeps every value, codes the lists cannot show included.
    select_variable(0, 1);
    click("Btn_Add_Var");
    select_node(0);
    // With a node selected, Add Node modifies that node; both nodes are rewritten from their page
    // without an error.
    click("Btn_Add_Node");
    select_node(1);
    click("Btn_Add_Node");
    EXPECT_TRUE(prompts.errors().empty()) << prompts.errors().front();

    click("Btn_OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(read_file(state.MBusFile), original);
}

TEST_F(NetworkWindow, WhatLiesAroundTheNodesIsWrittenBack) {
    std::string original = read_file(fixture("mbus/every_attribute.xml"));
    // Adds a comment between meters, replaces the first 15 characters (the length of
    // "<M-Bus_Network>") with a processing instruction and a root carrying an attribute, and
    // appends a trailing comment; all of them must survive OK.
    original.insert(original.find("<Nodo Enable_Node=\"1\" ID_Primary=\"0\""), "<!--second meter-->");
    original.replace(0, 15, "<?app 4?><M-Bus_Network Site=\"North\">");
    original += "<!--end-->";
    show_with(original);
    click("Btn_OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(read_file(state.MBusFile), original);
}

// A network saved by a scan lacks most of the BACnet presentation: the window shows each value's unit and
// OK writes it. Names the device would hold twice (tariffs cut to 16 characters) are told once, in an
// information box, and the network is saved all the same.
TEST_F(NetworkWindow, OkWritesWhatItShowsAndTellsOnceOfSharedNames) {
    show_with(read_file(fixture("mbus/scan_saved.xml")));
    select_variable(0, 0);
    // Shown although the file lacks it, and written by OK below as BACnet_EngUnits 18.
    EXPECT_EQ(text_of("E_Eng_Unit"), "18");
    click("Btn_OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The shared-name notice is the only prompt, an information box, and OK still accepts and
    // writes the file.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Kind::Information);
    // rfind at position 0 checks that the text starts with this prefix; "Energy Wh (U0S0T" is the
    // 16 characters the longer description is cut to.
    EXPECT_EQ(prompts.shown[0].text.rfind("Several BACnet objects of the device have the same name: \"Energy "
                                          "Wh (U0S0T\" (",
                                          0),
              0u)
        << prompts.shown[0].text;
    const std::string saved = read_file(state.MBusFile);
    EXPECT_NE(saved.find("Desc=\"Energy Wh (U0S0T0)\" Type=\"0\""), std::string::npos) << saved;
    // Only the first Variabile element, from its start to its closing "/>", is searched, so the
    // attributes checked belong to one variable.
    const std::size_t from = saved.find("<Variabile");
    const std::string first_var = saved.substr(from, saved.find("/>", from) - from);
    EXPECT_NE(first_var.find("BACnet_EngUnits=\"18\" BACnet_DataType=\"0\" Post_Operation=\"0\""),
              std::string::npos)
        << first_var;

    prompts.clear();
    // Showing again reloads the file written above; the notice comes again at this OK, and the
    // second write is identical.
    w.on_show();
    click("Btn_OK");
    EXPECT_EQ(prompts.shown.size(), 1u) << "told at each OK";
    EXPECT_EQ(read_file(state.MBusFile), saved) << "a second OK changes nothing";

    prompts.clear();
    // A network without repeated names shows no prompt at all.
    show_with(small_network);
    click("Btn_OK");
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown[0].text;
}

// What the device does not get is drawn greyed: a disabled node with its variables, a disabled variable.
TEST_F(NetworkWindow, TheTreeGreysWhatTheDeviceDoesNotGet) {
    show_with(small_network);
    select_node(0);
    click("Btn_Add_Var"); // a second variable of node 0, then disabled
    select_variable(0, 1);
    // Unchecking the variable's enable before Modify stores it disabled.
    c<QCheckBox>("CB_Enable_Var")->setChecked(false);
    click("Btn_Add_Var");
    select_node(2);
    click("Btn_Add_Var"); // a variable of the disabled node, itself enabled
    ASSERT_TRUE(prompts.errors().empty());

    // The greyed brush is the tree's disabled text brush, so the comparison follows the palette in
    // use.
    const QBrush grey = c<QTreeView>("TV_Network")->palette().brush(QPalette::Disabled, QPalette::Text);
    const QAbstractItemModel& m = w.model();
    auto greyed = [&](const QModelIndex& i) {
        const QVariant v = m.data(i, Qt::ForegroundRole);
        return v.isValid() && qvariant_cast<QBrush>(v) == grey;
    };
    EXPECT_FALSE(greyed(w.model().node_index(0)));
    EXPECT_FALSE(greyed(w.model().variable_index(0, 0)));
    EXPECT_TRUE(greyed(w.model().variable_index(0, 1)));
    EXPECT_TRUE(greyed(w.model().node_index(2)));
    EXPECT_TRUE(greyed(w.model().variable_index(2, 0)));

    // Enabling the node brings its enabled variable back.
    select_node(2);
    c<QCheckBox>("CB_Enable_Node")->setChecked(true);
    click("Btn_Add_Node");
    EXPECT_FALSE(greyed(w.model().node_index(2)));
    EXPECT_FALSE(greyed(w.model().variable_index(2, 0)));
}

TEST_F(NetworkWindow, OkThatCannotWriteShowsTheErrorAndStaysOpen) {
    show_with(small_network);
    select_node(2);
    click("Btn_Add_Var");
    // With the project directory gone the write fails, so OK must report it and keep the window
    // open.
    std::filesystem::remove_all(state.ProjectDir); // removed behind the program's back
    // -1 is no dialog code, so a result still at -1 afterwards shows that neither accept nor
    // reject ran.
    w.setResult(-1);
    click("Btn_OK");
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_NE(prompts.errors()[0].find("M_Bus.xml"), std::string::npos) << prompts.errors()[0];
    EXPECT_EQ(w.result(), -1);
    EXPECT_EQ(w.model().nodes()[2].values.size(), 1u) << "the edits are still there";
}

TEST_F(NetworkWindow, AnUnreadableDocumentIsReportedAndTheWindowDoesNotOpen) {
    // The first document is well formed but lacks a required attribute; its message names the node
    // and the variable by their 1-based positions. The second is not well-formed XML, and only the
    // file name is required in its message.
    const std::pair<std::string, std::string> cases[] = {
        {"<M-Bus_Network><Nodo Descrizione=\"a\"/><Nodo Descrizione=\"b\"><Variabile Type=\"0\"/></Nodo>"
         "</M-Bus_Network>",
         "M_Bus.xml\": Nodo 2 (\"b\"), Variabile 1: the attribute \"Desc\" is missing"},
        {"<M-Bus_Network><Nodo Descrizione=\"a\"></M-Bus_Network>", "M_Bus.xml\": "},
    };
    for (const auto& [doc, message] : cases) {
        prompts.clear();
        write_file(state.MBusFile, doc);
        // The failed load ends show_modal before any modal loop, so it returns Rejected at once
        // and leaves the model empty.
        EXPECT_EQ(w.show_modal(), QDialog::Rejected) << "returns without a modal loop";
        ASSERT_EQ(prompts.errors().size(), 1u);
        EXPECT_NE(prompts.errors()[0].find(message), std::string::npos) << prompts.errors()[0];
        EXPECT_EQ(w.model().nodes().size(), 0u);
        click("Btn_OK"); // cannot be reached by the user; still writes nothing
        EXPECT_EQ(read_file(state.MBusFile), doc);
    }
}

TEST_F(NetworkWindow, SelectionChoosesPageButtonsAndArrangement) {
    show_with(small_network);
    auto* pages = c<QTabWidget>("PC_Edit");
    // Pixel positions of the controls, which move with the arrangement that the selected
    // variable's node needs.
    auto top_of = [&](const char* name) { return c<QWidget>(name)->geometry().top(); };
    auto shown = [&](const char* name) { return !c<QWidget>(name)->isHidden(); };

    select_variable(0, 0); // a "By Type" variable
    EXPECT_EQ(w.Sel_Node, 0);
    EXPECT_EQ(w.Sel_Var, 0);
    EXPECT_EQ(pages->currentWidget(), c<QWidget>("TS_Variables"));
    EXPECT_EQ(c<QPushButton>("Btn_Add_Node")->text(), "ADD NODE");
    EXPECT_EQ(c<QPushButton>("Btn_Add_Var")->text(), "MODIFY VARIABLE");
    EXPECT_EQ(text_of("E_Var_Desc"), "Energy");
    EXPECT_EQ(text_of("E_Eng_Unit"), "18");
    EXPECT_TRUE(shown("CB_Type_Data") && shown("CB_Fun_Field") && shown("E_Tariff") && shown("CB_VIFE"));
    EXPECT_FALSE(shown("E_Position") || shown("CB_BACnet_DataType"));
    // In the By Type arrangement the VIFE, the unit and the Add button stand lower than in the By
    // Position one below, which hides the type, function, unit and VIFE lists.
    EXPECT_EQ(top_of("CB_VIFE"), 248);
    EXPECT_EQ(top_of("E_Eng_Unit"), 296);
    EXPECT_EQ(c<QWidget>("Btn_Eng_Unit")->geometry().left(), 261);
    EXPECT_EQ(top_of("Btn_Add_Var"), 344);

    select_variable(1, 0); // a "By Position" variable
    EXPECT_EQ(w.Sel_Node, 1);
    EXPECT_EQ(text_of("E_Position"), "3");
    EXPECT_FALSE(shown("CB_Type_Data") || shown("CB_Fun_Field") || shown("CB_Unit") || shown("CB_VIFE"));
    EXPECT_TRUE(shown("E_Position") && shown("CB_BACnet_DataType") && shown("E_Length"));
    EXPECT_EQ(top_of("CB_Dimension"), 56);
    EXPECT_EQ(top_of("E_Eng_Unit"), 152);
    EXPECT_EQ(top_of("CB_BACnet_DataType"), 176);
    EXPECT_EQ(top_of("Btn_Add_Var"), 224);

    // Selecting a node opens the nodes page and resets the variables page for a new variable, laid
    // out for that node's list kind: By Position here, so Position shows with 1.
    select_node(1);
    EXPECT_EQ(w.Sel_Var, -1);
    EXPECT_EQ(pages->currentWidget(), c<QWidget>("TS_Nodes"));
    EXPECT_EQ(c<QPushButton>("Btn_Add_Node")->text(), "MODIFY NODE");
    EXPECT_EQ(c<QPushButton>("Btn_Add_Var")->text(), "ADD VARIABLE");
    EXPECT_TRUE(c<QRadioButton>("RB_Secondary")->isChecked());
    EXPECT_EQ(text_of("E_ID_Secondary"), "7");
    EXPECT_EQ(text_of("E_Var_Desc"), ""); // the variable page is ready for a new variable
    EXPECT_EQ(text_of("E_Position"), "1");
    EXPECT_TRUE(shown("E_Position"));

    // Selecting the root resets the node page's check boxes and the post operation to their
    // defaults and the unit to 95.
    c<QCheckBox>("CB_Send_SND_NKE")->setChecked(true);
    c<QComboBox>("CB_Post_Op")->setCurrentIndex(3);
    select_root();
    EXPECT_EQ(w.Sel_Node, -1);
    EXPECT_EQ(c<QPushButton>("Btn_Add_Node")->text(), "ADD NODE");
    EXPECT_FALSE(c<QCheckBox>("CB_Send_SND_NKE")->isChecked());
    EXPECT_TRUE(c<QCheckBox>("CB_Enable_Node")->isChecked());
    EXPECT_EQ(c<QComboBox>("CB_Post_Op")->currentIndex(), 0);
    EXPECT_EQ(text_of("E_Eng_Unit"), "95");
    EXPECT_EQ(text_of("E_Node_Desc"), "Water"); // other fields keep what they showed
}

TEST_F(NetworkWindow, NodeAddressesClashWhateverTheKindOfAddressing) {
    show_with(small_network);
    struct Case {
        const char* what;
        bool enabled, secondary;
        const char* primary;
        const char* second;
        std::string error; // empty: added
    };
    // Addresses are compared across kinds: a primary clashes with another node's secondary and the
    // reverse, and disabled nodes still hold their address. Primary 9 is free because node 1 is
    // addressed by secondary. A disabled new node is not checked at all, even with a non-numeric
    // secondary.
    const Case cases[] = {
        {"primary 7 against secondary 7", true, false, "7", "1", already_used},
        {"secondary 5 against primary 5", true, true, "1", "5", already_used},
        {"a disabled node counts", true, false, "12", "1", already_used},
        {"primary 256", true, false, "256", "1", "Error!! Primary ID Node M-Bus must be between 0 and 255 "},
        {"secondary too large", true, true, "1", "100000000",
         "Error!! Secondary ID Node M-Bus must be between 0 and 99999999 "},
        {"an unused primary is free", true, false, "9", "1", ""},
        {"a disabled node is not checked", false, false, "300", "1", ""},
        {"nor is a second disabled node at the same address", false, false, "5", "x", ""},
    };
    // The expected node count, raised only for the cases that add a node.
    std::size_t nodes = w.model().nodes().size();
    for (const Case& k : cases) {
        prompts.clear();
        // Each case starts from the root, so Add Node adds rather than modifies.
        select_root();
        node_page(k.enabled, k.secondary, k.primary, k.second);
        click("Btn_Add_Node");
        if (k.error.empty()) {
            EXPECT_TRUE(prompts.errors().empty()) << k.what;
            ++nodes;
        } else {
            EXPECT_EQ(prompts.errors(), std::vector<std::string>{k.error}) << k.what;
        }
        EXPECT_EQ(w.model().nodes().size(), nodes) << k.what;
    }
    // The three nodes added, at 9, 300 and 5, follow small_network's three as rows 3, 4 and 5;
    // neither has variables, so 300's label is second to last.
    EXPECT_EQ(w.model().nodes()[4].Node_ID_Primary, 300);
    EXPECT_EQ(w.model().nodes()[5].Node_ID_Secondary, 1); // not a number: the new node's default
    EXPECT_EQ(labels()[labels().size() - 2], "ID 300 - New");
    EXPECT_TRUE(w.edited);

    // Modifying a node without changing its address is accepted; onto another node's address it is not.
    prompts.clear();
    select_node(1);
    type("E_Node_Desc", "Cold water");
    click("Btn_Add_Node");
    EXPECT_TRUE(prompts.errors().empty());
    // Node 1 is addressed by secondary, so its label shows 7; it is fourth after the root, Heat
    // and Energy.
    EXPECT_EQ(labels()[3], "ID 7 - Cold water");
    EXPECT_EQ(w.model().nodes()[1].values.size(), 1u) << "its variables are kept";
    // Secondary 5 is node 0's primary, so this modify is refused.
    type("E_ID_Secondary", "5");
    click("Btn_Add_Node");
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{already_used});

    // Adding while a variable of node 0 is selected compares with node 0 too.
    prompts.clear();
    select_variable(0, 0);
    node_page(true, false, "5");
    click("Btn_Add_Node");
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{already_used});
}

TEST_F(NetworkWindow, PostOperationRules) {
    show_with(small_network);
    struct Case {
        const char* what;
        int node;
        int type_of_data, vife, data_type, post;
        std::string error;
    };
    // Each case fills the variables page of a node, then expects either an added variable with its
    // post operation or the error with no variable added. Node 0 lists By Type, so the type of
    // data and the VIFE decide. Node 1 lists By Position, where the BACnet data type decides.
    const Case cases[] = {
        {"time point scaled", 0, 20, 0, 0, 7,
         "Error!! Post Operation must be \"None\" for this \"Type of Data\""},
        {"Ampere scaled", 0, 19, 39, 0, 7, ""},
        {"Volts scaled", 0, 19, 38, 0, 1, ""},
        {"Customer scaled", 0, 19, 12, 0, 7,
         "Error!! Post Operation must be \"None\" for this type of \"VIFE\""},
        {"Customer not scaled", 0, 19, 12, 0, 0, ""},
        {"positive integer scaled", 1, 0, 0, 2, 7,
         "Error!! Post Operation must be \"None\" for this \"BACnet Data Type\""},
        {"analog input scaled", 1, 0, 0, 0, 7, ""},
        {"string without variable length", 1, 0, 0, 3, 0,
         "Error!! The Dimension must be \"Variable Length\" if is selected the \"String\" in BACnet Data "
         "Type "},
    };
    for (const Case& k : cases) {
        prompts.clear();
        select_node(k.node);
        // The count before the click tells whether a variable was added.
        const std::size_t vars = w.model().nodes()[k.node].values.size();
        type("E_Var_Desc", k.what);
        c<QComboBox>("CB_Type_Data")->setCurrentIndex(k.type_of_data);
        c<QComboBox>("CB_VIFE")->setCurrentIndex(k.vife);
        c<QComboBox>("CB_BACnet_DataType")->setCurrentIndex(k.data_type);
        c<QComboBox>("CB_Post_Op")->setCurrentIndex(k.post);
        click("Btn_Add_Var");
        if (k.error.empty()) {
            EXPECT_TRUE(prompts.errors().empty()) << k.what;
            ASSERT_EQ(w.model().nodes()[k.node].values.size(), vars + 1) << k.what;
            EXPECT_EQ(w.model().nodes()[k.node].values.back().Post_Operation, k.post);
        } else {
            EXPECT_EQ(prompts.errors(), std::vector<std::string>{k.error}) << k.what;
            EXPECT_EQ(w.model().nodes()[k.node].values.size(), vars) << k.what;
        }
    }
}

TEST_F(NetworkWindow, StorageNumberBoundsAndTheLargestSurvives) {
    show_with(small_network);
    select_variable(0, 0);
    // One beyond the 32-bit maximum is refused, and the stored value stays 0.
    type("E_Sto_Number", "4294967296");
    click("Btn_Add_Var");
    EXPECT_EQ(prompts.errors(),
              std::vector<std::string>{"Error!! Storage Number must be between 0x00000000 and 0xFFFFFFFF "});
    EXPECT_EQ(w.model().nodes()[0].values[0].Storage_Number, 0u);

    type("E_Sto_Number", "4294967295");
    click("Btn_Add_Var");
    EXPECT_EQ(prompts.errors().size(), 1u);
    // Selecting the node resets the field to 0 for a new variable; selecting the variable again
    // shows the stored maximum, kept in full.
    select_node(0);
    EXPECT_EQ(text_of("E_Sto_Number"), "0");
    select_variable(0, 0);
    EXPECT_EQ(text_of("E_Sto_Number"), "4294967295");

    // The maximum also survives OK and a reload through on_show.
    click("Btn_OK");
    EXPECT_NE(read_file(state.MBusFile).find("StoNumber=\"4294967295\""), std::string::npos);
    w.on_show();
    select_variable(0, 0);
    EXPECT_EQ(text_of("E_Sto_Number"), "4294967295");
}

TEST_F(NetworkWindow, EngineeringUnitFollowsTheTypeAndTheVife) {
    show_with(small_network);
    select_node(0);
    pick("CB_Type_Data", 2); // Volume
    EXPECT_EQ(text_of("E_Eng_Unit"), "80");
    // Only type 19 takes its unit from the VIFE; for other types a VIFE pick leaves the unit
    // alone.
    pick("CB_VIFE", 39); // not type 19: the unit stays
    EXPECT_EQ(text_of("E_Eng_Unit"), "80");
    pick("CB_Type_Data", 19);
    // Switching to type 19 uses the VIFE already chosen, 39, which gives 3 as in
    // default_engineering_unit.
    EXPECT_EQ(text_of("E_Eng_Unit"), "3"); // type 19 with the VIFE already chosen
    pick("CB_VIFE", 51);
    EXPECT_EQ(text_of("E_Eng_Unit"), "146");
    // A unit typed by hand is overwritten at the next pick, here a post operation, with the
    // default for type 19 and VIFE 51.
    type("E_Eng_Unit", "7");
    pick("CB_Post_Op", 1);
    EXPECT_EQ(text_of("E_Eng_Unit"), "146");

    // Enabling follows the lists, however they were set.
    EXPECT_FALSE(c<QLineEdit>("E_VIF_ASCII")->isEnabled());
    // setCurrentIndex without activated still enables the ASCII field for type 21 and the length
    // field for dimension index 7.
    c<QComboBox>("CB_Type_Data")->setCurrentIndex(21);
    EXPECT_TRUE(c<QLineEdit>("E_VIF_ASCII")->isEnabled());
    EXPECT_FALSE(c<QLineEdit>("E_Length")->isEnabled());
    c<QComboBox>("CB_Dimension")->setCurrentIndex(7);
    EXPECT_TRUE(c<QLineEdit>("E_Length")->isEnabled());

    // On a "By Position" node the VIFE list is hidden: a hidden type 19 gives "no-units".
    select_node(1);
    c<QComboBox>("CB_Type_Data")->setCurrentIndex(19);
    c<QComboBox>("CB_VIFE")->setCurrentIndex(39);
    type("E_Eng_Unit", "7");
    // On a By Position node the hidden VIFE does not count, so type 19 with VIFE 39 gives 95 here,
    // not 3.
    pick("CB_BACnet_DataType", 2);
    EXPECT_EQ(text_of("E_Eng_Unit"), "95");
}

TEST_F(NetworkWindow, UnitPickerGivesItsFieldToTheVariable) {
    show_with(small_network);
    select_variable(0, 0);
    // The picker opens with the variable's unit and its name; it accepts 70000, which is refused
    // only when the variable is added, against the 0 to 65535 range.
    answer_modal([&] { click("Btn_Eng_Unit"); },
                 [](QWidget* m) {
                     auto* picker = qobject_cast<EngUnitDialog*>(m);
                     ASSERT_NE(picker, nullptr);
                     EXPECT_EQ(picker->unit_text(), "18");
                     EXPECT_EQ(control<QLabel>(picker, "L_Eng_Unit_Name")->text(), "-> watt-hours");
                     control<QLineEdit>(picker, "E_Eng_Unit")->setText("70000");
                     control<QPushButton>(picker, "Btn_OK")->click();
                 });
    EXPECT_EQ(text_of("E_Eng_Unit"), "70000");
    click("Btn_Add_Var");
    EXPECT_EQ(
        prompts.errors(),
        std::vector<std::string>{"Error!! Variable BACnet Engineering Units must be between 0 and 65535 "});

    // A double click on the field opens the picker too.
    answer_modal([&] { QTest::mouseDClick(c<QLineEdit>("E_Eng_Unit"), Qt::LeftButton); },
                 [](QWidget* m) {
                     EXPECT_EQ(qobject_cast<EngUnitDialog*>(m)->unit_text(), "70000");
                     // Cancel leaves the field as it was.
                     control<QPushButton>(m, "Btn_Cancel")->click();
                 });
    EXPECT_EQ(text_of("E_Eng_Unit"), "70000");
}

TEST_F(NetworkWindow, AddVariableNeedsANode) {
    show_with(small_network);
    // With the root selected there is no node to add to, so nothing is asked and nothing changes.
    select_root();
    type("E_Var_Desc", "Lost");
    click("Btn_Add_Var");
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(w.edited);

    select_node(2);
    click("Btn_Add_Var");
    // The new variable has an empty description, and its node is expanded to show it.
    EXPECT_EQ(labels().back(), "VAR - ");
    EXPECT_TRUE(c<QTreeView>("TV_Network")->isExpanded(w.model().node_index(2)));
    EXPECT_TRUE(w.edited);
}

TEST_F(NetworkWindow, CopyAndPasteVariables) {
    show_with(small_network);
    // Each action reports its own error when the selection does not fit: copy with nothing
    // selected, paste with nothing copied, then copy with only a node selected.
    w.copy_value_clicked();
    w.paste_value_clicked();
    select_node(0);
    w.copy_value_clicked();
    EXPECT_EQ(prompts.errors(),
              (std::vector<std::string>{"Error! Select a Variable from a Node",
                                        "Error! Copy a Variable before", "Error! Select a Variable"}));
    // Paste stays disabled until a variable is copied.
    EXPECT_FALSE(c<QAction>("MI_Paste_Var")->isEnabled());

    prompts.clear();
    select_variable(0, 0);
    menu("MI_Copy_Var");
    EXPECT_TRUE(c<QAction>("MI_Paste_Var")->isEnabled());
    select_root();
    w.paste_value_clicked();
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{"Error! Select a Node where copy the Variable"});

    select_variable(1, 0); // pastes into the parent of the selected variable
    menu("MI_Paste_Var");
    ASSERT_EQ(w.model().nodes()[1].values.size(), 2u);
    // The pasted variable equals the copied one in every field.
    EXPECT_EQ(w.model().nodes()[1].values[1], w.model().nodes()[0].values[0]);
    EXPECT_TRUE(w.edited);
}

TEST_F(NetworkWindow, PasteNodeAsksForAFreeAddress) {
    show_with(small_network);
    select_node(0);
    w.copy_node_clicked();
    EXPECT_TRUE(c<QAction>("MI_Paste_Node")->isEnabled());

    answer_modal([&] { menu("MI_Paste_Node"); },
                 [this](QWidget* m) {
                     auto* d = qobject_cast<NewNodeIdDialog*>(m);
                     ASSERT_NE(d, nullptr);
                     EXPECT_TRUE(control<QRadioButton>(d, "RB_Primary")->isChecked());
                     EXPECT_EQ(control<QLineEdit>(d, "E_Primary")->text(), "5");
                     control<QPushButton>(d, "Btn_OK")->click(); // 5 is in use: the dialog stays open
                     EXPECT_EQ(prompts.errors(), std::vector<std::string>{already_used});
                     EXPECT_TRUE(d->isVisible());
                     control<QLineEdit>(d, "E_Primary")->setText("7"); // only the secondary 7 is used
                     control<QPushButton>(d, "Btn_OK")->click();
                 });
    ASSERT_EQ(w.model().nodes().size(), 4u);
    // The pasted node is the copy with only its primary changed, variables included.
    Meter expected = w.model().nodes()[0];
    expected.Node_ID_Primary = 7;
    EXPECT_EQ(w.model().nodes()[3], expected);
    EXPECT_EQ(labels().back(), "VAR - Energy");
    EXPECT_TRUE(w.edited);

    // Cancel in the address dialog adds nothing.
    answer_modal([&] { menu("MI_Paste_Node"); },
                 [](QWidget* m) { control<QPushButton>(m, "Btn_Cancel")->click(); });
    EXPECT_EQ(w.model().nodes().size(), 4u);
}

TEST_F(NetworkWindow, CopyBuffersOutliveTheShowingAndTheConfiguration) {
    show_with(small_network);
    select_variable(1, 0);
    // Node 1 and its variable are copied, then Cancel closes the unedited window without a
    // question.
    menu("MI_Copy_Node");
    menu("MI_Copy_Var");
    click("Btn_Cancel");

    // A new project and a fresh show empty the tree but keep both copy buffers, so pasting into
    // the other project brings Water with its variable.
    open_new_project("Other");
    w.on_show();
    EXPECT_TRUE(w.model().nodes().empty());
    EXPECT_TRUE(c<QAction>("MI_Paste_Node")->isEnabled());
    EXPECT_TRUE(c<QAction>("MI_Paste_Var")->isEnabled());
    // OK takes the dialog's proposed address, which clashes with nothing in an empty network.
    answer_modal([&] { menu("MI_Paste_Node"); },
                 [](QWidget* m) { control<QPushButton>(m, "Btn_OK")->click(); });
    ASSERT_EQ(w.model().nodes().size(), 1u);
    EXPECT_EQ(w.model().nodes()[0].Description, "Water");
    EXPECT_EQ(w.model().nodes()[0].values.size(), 1u);
}

TEST_F(NetworkWindow, DeleteAsksFirst) {
    show_with(small_network);
    select_variable(1, 0);
    // The first confirmation gets No, which keeps the variable and the unedited state; the second
    // gets Yes, which removes it and clears the selection.
    prompts.answers = {Answer::No, Answer::Yes};
    menu("MI_Delete");
    EXPECT_EQ(w.model().nodes()[1].values.size(), 1u);
    EXPECT_FALSE(w.edited);
    menu("MI_Delete");
    EXPECT_TRUE(w.model().nodes()[1].values.empty());
    EXPECT_EQ(w.Sel_Node, -1);

    select_node(0);
    prompts.answers = {Answer::Yes};
    // Removing node 0 moves Water to row 0, where selecting it must still fill the node page.
    menu("MI_Delete");
    EXPECT_EQ(labels(), (std::vector<std::string>{"M-Bus Network", "ID 7 - Water", "ID 12 - Spare"}));
    // The remaining node's items still work after the removal before them.
    select_node(0);
    EXPECT_EQ(text_of("E_Node_Desc"), "Water");

    // With the root selected, Delete removes every node.
    select_root();
    prompts.answers = {Answer::Yes};
    menu("MI_Delete");
    EXPECT_EQ(labels(), std::vector<std::string>{"M-Bus Network"});
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Are you sure to want to cancel this Variable?",
                                                         "Are you sure to want to cancel this Variable?",
                                                         "Are you sure to want to cancel this Node?",
                                                         "Are you sure to want to cancel all Nodes?"}));
    EXPECT_EQ(prompts.default_buttons(), std::vector<Answer>(4, Answer::No)) << "Enter deletes nothing";
}

// Escape is Cancel: the same question, and nothing written either way.
TEST_F(NetworkWindow, CancelAndEscapeAskOnlyAfterChangesAndWriteNothing) {
    show_with(small_network);
    // Without edits, Cancel closes at once with Rejected and asks nothing.
    click("Btn_Cancel");
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(w.result(), QDialog::Rejected);

    w.on_show();
    w.show();
    // Escape sent to the tree closes the shown window the same way.
    QTest::keyClick(c<QTreeView>("TV_Network"), Qt::Key_Escape);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(w.isVisible());

    // The same round runs once with the Cancel button and once with Escape in a line edit, each
    // after an edit; the result is set to -1 first, so No can be seen to leave it untouched.
    for (const bool escape : {false, true}) {
        prompts.clear();
        w.on_show();
        w.show();
        select_node(2);
        click("Btn_Add_Var");
        w.setResult(-1);
        prompts.answers = {Answer::No, Answer::Yes};
        auto cancel = [&] {
            if (escape)
                QTest::keyClick(c<QLineEdit>("E_Var_Desc"), Qt::Key_Escape);
            else
                click("Btn_Cancel");
        };
        cancel();
        EXPECT_EQ(w.result(), -1) << "No stays";
        EXPECT_TRUE(w.isVisible());
        cancel();
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Do you want to exit without saving changes?",
                                                             "Do you want to exit without saving changes?"}))
            << escape;
        EXPECT_EQ(prompts.default_buttons(), std::vector<Answer>(2, Answer::No)) << "Enter keeps the edits";
        EXPECT_EQ(read_file(state.MBusFile), small_network);
    }
}

TEST_F(NetworkWindow, ImportReadsTheChosenFileBeforeReplacingTheNetwork) {
    show_with(small_network);
    const auto chosen = home / "chosen.xml";

    // Not a network: its error, no question, nothing changed.
    write_file(chosen, "<Par_Gen><BACnet_Type>0</BACnet_Type></Par_Gen>");
    prompts.files.push_back(chosen);
    click("Btn_Import");
    // The file prompt's filter is recorded, and it is also the first entry of prompts.texts() in
    // the rounds below.
    EXPECT_EQ(prompts.last_filter, "XML File (*.xml)|*.xml");
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_NE(prompts.errors()[0].find("\"Descrizione\" is missing"), std::string::npos)
        << prompts.errors()[0];
    EXPECT_EQ(read_file(state.MBusFile), small_network);

    // A network, but the user says No.
    prompts.clear();
    const std::string imported = read_file(fixture("mbus/legacy_id.xml"));
    write_file(chosen, imported);
    prompts.files.push_back(chosen);
    // No to the overwrite question leaves the file as it was.
    prompts.answers.push_back(Answer::No);
    click("Btn_Import");
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"XML File (*.xml)|*.xml",
                                        "Do you really want to overwrite the existing M-Bus Network?"}));
    EXPECT_EQ(prompts.default_buttons(), std::vector<Answer>{Answer::No});
    EXPECT_EQ(read_file(state.MBusFile), small_network);

    // Yes: a byte-for-byte copy, shown at once.
    select_node(0);
    prompts.files.push_back(chosen);
    prompts.answers.push_back(Answer::Yes);
    click("Btn_Import");
    EXPECT_EQ(read_file(state.MBusFile), imported);
    EXPECT_EQ(labels()[1], "ID 12345678 - Secondary");
    EXPECT_EQ(w.Sel_Node, -1);
    EXPECT_FALSE(w.edited);

    // Without a network on disk there is nothing to ask.
    prompts.clear();
    // With the project's file gone there is nothing to overwrite: only the file prompt appears,
    // and the copy is made.
    std::filesystem::remove(state.MBusFile);
    prompts.files.push_back(chosen);
    click("Btn_Import");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"XML File (*.xml)|*.xml"});
    EXPECT_EQ(read_file(state.MBusFile), imported);
}

TEST_F(NetworkWindow, TextsAndDropDownWidths) {
    EXPECT_EQ(w.windowTitle(), "M-Bus Network");
    // Tab texts keep their trailing spaces and are compared exactly.
    EXPECT_EQ(c<QTabWidget>("PC_Edit")->tabText(0), "Nodes     ");
    EXPECT_EQ(c<QTabWidget>("PC_Edit")->tabText(1), "Variables     ");
    EXPECT_EQ(c<QCheckBox>("CB_BCDtoINT_IN")->text(), "Convert BCD in Integer Identification Num. ");
    EXPECT_EQ(c<QAction>("MI_Delete")->text(), "Delete Items");
    EXPECT_EQ(w.size(), QSize(834, 662));
    // The edit pages are 330 wide against the right edge, start 69 from the top, and leave 40 at
    // the bottom for the button panel.
    EXPECT_EQ(c<QWidget>("PC_Edit")->geometry(), QRect(834 - 330, 69, 330, 662 - 69 - 40));

    // The open list of "Type of Data" is wider than its field and keeps its right edge under it.
    auto* types = c<ui::WideDropDown>("CB_Type_Data");
    const QFontMetrics fm(types->font());
    // The open list must fit the widest Type of Data text plus 12 and 65 pixels; the VIFE list is
    // wider still.
    EXPECT_GE(types->drop_down_width(), fm.horizontalAdvance("Volume Flow Ext. (m\u00b3/min)") + 12 + 65);
    EXPECT_GT(c<ui::WideDropDown>("CB_VIFE")->drop_down_width(), types->drop_down_width());

    w.show();
    // On resize the tree takes all the extra width, the pages keep 330 and move right, and the
    // button panel stays 40 high at the bottom.
    w.resize(1000, 700); // the tree takes the extra room
    EXPECT_EQ(c<QWidget>("TV_Network")->width(), 1000 - 330);
    EXPECT_EQ(c<QWidget>("PC_Edit")->geometry().left(), 1000 - 330);
    EXPECT_EQ(c<QWidget>("P_Buttons")->geometry().top(), 700 - 40);
    w.hide();
}

// At the smallest size the window can be given, every button of the window and of either page, in the taller
// arrangement of the variables, lies whole within the window and within its page.
TEST_F(NetworkWindow, AtItsSmallestSizeEveryButtonShowsWhole) {
    show_with(small_network);
    w.show();
    // processEvents lets the layout apply the new size before any position is read.
    w.resize(w.minimumSize());
    QApplication::processEvents();
    ASSERT_EQ(w.size(), w.minimumSize());
    // The minimum may not exceed the 662 height the window is given, and the tree must keep more
    // than 100 pixels.
    EXPECT_LE(w.minimumSize().height(), 662);
    EXPECT_GT(c<QWidget>("TV_Network")->width(), 100);

    auto whole = [&](QWidget* b, QWidget* within) {
        // The button's rectangle is mapped into the container's coordinates and must lie inside
        // the container's rect.
        const QRect r(b->mapTo(within, QPoint(0, 0)), b->size());
        return within->rect().contains(r);
    };
    // Each page is made current in turn, since the children of a hidden tab page are not visible
    // to the window; buttons hidden in the current arrangement are skipped.
    for (const char* page : {"TS_Nodes", "TS_Variables"}) {
        c<QTabWidget>("PC_Edit")->setCurrentWidget(c<QWidget>(page));
        QApplication::processEvents();
        for (QPushButton* b : c<QWidget>(page)->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(&w)) continue;
            EXPECT_TRUE(whole(b, c<QWidget>(page))) << b->objectName().toStdString();
            EXPECT_TRUE(whole(b, &w)) << b->objectName().toStdString();
        }
    }
    // Btn_Add_Var must be visible after the loop, so it cannot have been skipped as hidden.
    EXPECT_TRUE(c<QWidget>("Btn_Add_Var")->isVisibleTo(&w));
    for (const char* name : {"Btn_Import", "Btn_OK", "Btn_Cancel"}) {
        EXPECT_TRUE(whole(c<QWidget>(name), &w)) << name;
    }
    // Import sits left of OK without touching it.
    EXPECT_LT(c<QWidget>("Btn_Import")->geometry().right(), c<QWidget>("Btn_OK")->geometry().left());
    w.hide();
}

} // namespace
} // namespace gw
