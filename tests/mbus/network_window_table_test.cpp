// The network window's Export..., Import... and meter templates, over the records it holds.
#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

#include "core/lang/messages.hpp"
#include "core/mbus/meter_table.hpp"
#include "core/mbus/network_document.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "ui/mbus/network_tree_model.hpp"
#include "ui/mbus/network_window.hpp"

namespace gw {
namespace {

using test::control;
using test::read_file;
using test::write_file;
using Kind = test::ScriptedPrompts::Kind;

// An enabled Nodo element at primary n, described "Heat n", wrapping the given Variabile elements.
std::string heat(int n, const std::string& vars) {
    return "<Nodo Enable_Node=\"1\" ID_Primary=\"" + std::to_string(n) +
           "\" ID_Secondary=\"1\" Descrizione=\"Heat " + std::to_string(n) + "\" Node_ID_Type=\"0\">" + vars +
           "</Nodo>";
}
// A Variabile named "Heat n Energy" with the given BACnet engineering unit; the fixture gives
// meter 1 unit 19 and meter 2 unit 18, so the two differ in that one field.
std::string energy(int n, int unit) {
    return "<Variabile Enable=\"1\" Desc=\"Heat " + std::to_string(n) +
           " Energy\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\" BACnet_EngUnits=\"" + std::to_string(unit) +
           "\"/>";
}

struct NetworkWindowTable : test::GuiFixture {
    MBusNetworkWindow w{ctx};
    std::string original;

    // The three-meter network is written to the project's M-Bus file before on_show reads it;
    // meter 3 has no variables, so a template has something to add there.
    NetworkWindowTable() {
        open_new_project("Site");
        original = "<M-Bus_Network>" + heat(1, energy(1, 19)) + heat(2, energy(2, 18)) + heat(3, "") +
                   "</M-Bus_Network><!--SW_VERSION = 1.612-->";
        write_file(state.MBusFile, original);
        w.on_show();
    }
    void click(const char* name) { control<QPushButton>(&w, name)->click(); }
};

TEST_F(NetworkWindowTable, ExportThenImportAnEditedTable) {
    const std::filesystem::path csv = home / "meters.csv";
    // One chosen path for each file prompt before the reset below: the export, the unedited import
    // and the bad import.
    prompts.files = {csv, csv, csv};
    click("Btn_Export_Table");
    const std::string exported = read_file(csv);
    // The window writes exactly what export_meter_table makes of its current nodes.
    EXPECT_EQ(exported, export_meter_table(w.model().nodes()));

    // Unedited: nothing to take.
    click("Btn_Import_Table");
    EXPECT_EQ(prompts.texts().back(), "The table changes nothing.");
    EXPECT_FALSE(w.edited);

    // A bad row is named and nothing is taken; then a good edit is asked about and taken.
    std::string bad = exported;
    // The ninth field of meter 2's row is replaced with 2000000, beyond the 0xFFFFF bound the
    // error names.
    const std::string tariff = "Heat 2 Energy;0;;0;2;0;0;0;0;";
    bad.replace(bad.find(tariff), tariff.size(), "Heat 2 Energy;0;;0;2;0;0;0;2000000;");
    write_file(csv, bad);
    click("Btn_Import_Table");
    EXPECT_EQ(prompts.errors().back(), "The table has faults; nothing was imported:\n"
                                       "line 3: Error!! Tariff must be between 0x00000 and 0xFFFFF \n");
    EXPECT_FALSE(w.edited);

    std::string good = exported;
    // Swaps unit 18 and its name for 19 with an empty name; 15 is the length of ";18;watt-hours;".
    good.replace(good.find(";18;watt-hours;"), 15, ";19;;");
    write_file(csv, good);
    prompts.files = {csv};
    prompts.answers = {Answer::Yes};
    click("Btn_Import_Table");
    EXPECT_EQ(prompts.shown.back().kind, Kind::Confirm);
    EXPECT_EQ(prompts.texts().back(), "Meters: 0 added, 1 changed, 0 removed, 2 unchanged\n"
                                      "Variables: 0 added, 1 changed, 0 removed\n"
                                      "meter 2 \"ID 2 - Heat 2\": changed, 1 variable(s) changed\n\n"
                                      "Take the meters of the table? They are saved with OK.");
    // The model already holds unit 19, but the file keeps the original until ok_clicked writes it.
    EXPECT_TRUE(w.edited);
    EXPECT_EQ(w.model().nodes()[1].values[0].BACnet_EngUnit, 19);
    EXPECT_EQ(read_file(state.MBusFile), original); // saved with OK only
    w.ok_clicked();
    EXPECT_NE(read_file(state.MBusFile)
                  .find("Desc=\"Heat 2 Energy\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\" Unit=\"0\" "
                        "StoNumber=\"0\" Tariff=\"0\" VIFE=\"0\" BCDtoINT=\"0\" VIF_ASCII=\"\" "
                        "Length=\"0\" Position=\"1\" BACnet_EngUnits=\"19\""),
              std::string::npos);
}

TEST_F(NetworkWindowTable, ATemplateIsPreviewedThenApplied) {
    // Selecting meter 1 in the tree makes it the template source, seen as Sel_Node 0.
    control<QTreeView>(&w, "TV_Network")->setCurrentIndex(w.model().node_index(0));
    ASSERT_EQ(w.Sel_Node, 0);
    prompts.answers = {Answer::Yes};
    test::answer_modal([&] { control<QAction>(&w, "MI_Apply_Template")->trigger(); },
                       [](QWidget* dialog) {
                           // Two targets are offered for three meters, the second being meter 3.
                           auto* list = dialog->findChild<QListWidget*>("LB_Targets");
                           ASSERT_NE(list, nullptr);
                           ASSERT_EQ(list->count(), 2);
                           EXPECT_EQ(list->item(1)->text().toStdString(), "3 - ID 3 - Heat 3");
                           dialog->findChild<QPushButton*>("Btn_Select_All")->click();
                           dialog->findChild<QPushButton*>("Btn_OK")->click();
                       });
    // The only prompt is the preview, which lists each change per meter before anything is
    // applied; the scripted Yes accepts it.
    ASSERT_EQ(prompts.shown.size(), 1u) << prompts.texts().front();
    EXPECT_EQ(
        prompts.texts().back(),
        "Template: meter 1 \"ID 1 - Heat 1\"\n"
        "Note: The document does not record the manufacturer, medium and version of meter 1 \"ID 1 - Heat "
        "1\": "
        "make sure the meters are of one kind.\n"
        "meter 2 \"ID 2 - Heat 2\":\n"
        "  variable 1 \"Heat 2 Energy\": BACnet Eng. Unit \"18\" -> \"19\"; Unit Name \"watt-hours\" -> "
        "\"kilowatt-hours\"\n"
        "meter 3 \"ID 3 - Heat 3\":\n"
        "  variable 1 \"Heat 3 Energy\": added\n"
        "\nApply these changes? They are saved with OK.");
    EXPECT_TRUE(w.edited);
    EXPECT_EQ(w.model().nodes()[2].values.at(0).Description, "Heat 3 Energy");

    // Refused: the template onto itself.
    w.apply_template(0, {0});
    EXPECT_EQ(prompts.errors().back(),
              "The template cannot be applied:\nmeter 1 \"ID 1 - Heat 1\" is the template itself\n");
}

} // namespace
} // namespace gw
