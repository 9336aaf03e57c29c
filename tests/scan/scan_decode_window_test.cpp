// The Scan & Decode window driven through its controls against gatewright-sim on a loopback address
// of its own, the engine running faster than real time (GATEWRIGHT_SIM_TIME_SCALE).
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QtTest/QTest>

#include <pugixml.hpp>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "core/comm/pargen_document.hpp"
#include "core/decoder/result_texts.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "core/scan/line_settings.hpp"
#include "core/settings/settings_file.hpp"
#include "sim/line_description.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "support/model_checks.hpp"
#include "support/result_checks.hpp"
#include "support/sim_process.hpp"
#include "telegram_builder.hpp"
#include "ui/mbus/eng_unit_dialog.hpp"
#include "ui/mbus/network_tree_model.hpp"
#include "ui/mbus/network_window.hpp"
#include "ui/mbus/new_node_id_dialog.hpp"
#include "ui/scan/device_list_view.hpp"
#include "ui/scan/scan_decode_window.hpp"
#include "ui/scan/scan_result_model.hpp"

namespace gw {
namespace {

namespace fs = std::filesystem;
using test::control;
using test::read_file;
using test::SimProcess;
using test::write_file;
using Kind = test::ScriptedPrompts::Kind;

// GW_DEMO_LINE is the build-time path of the demo line description. mixed-rates.json and
// water_meter.hex are taken from the same directory.
const fs::path demo_line = GW_DEMO_LINE;

// The demo line's meters as a scan reads them (at most three telegrams each), by identification.
std::map<std::string, scan::ScannedMeter> demo_slaves() {
    // A load failure throws with the load's message, so a broken fixture stops the test. Each
    // slave's first three telegrams at most are decoded with decode_slave_telegram, the primary
    // address and identification written in by with_address. The last argument is true only for
    // the first telegram. The meters are keyed by secondary address, so expectations come from the
    // decoder directly and not through the window.
    const auto load = sim::load_line(demo_line);
    if (load.failed()) throw std::runtime_error(load.message());
    std::map<std::string, scan::ScannedMeter> out;
    for (const auto& slave : load->slaves) {
        scan::ScannedMeterList list;
        for (std::size_t t = 0; t < slave.telegrams.size() && t < 3; ++t)
            scan::decode_slave_telegram(
                list, sim::with_address(slave.telegrams[t], slave.primary, slave.identification), t == 0);
        out[list.front().secondary_address] = list.front();
    }
    return out;
}

using test::register_meter;

// Builds a Scan & Decode window on a new project with the time scale set. Tests drive it by
// control name and watch its view, model and prompts.
struct ScanWindow : test::GuiFixture {
    std::unique_ptr<ScanDecodeWindow> w;
    std::optional<test::ModelChecks> checks; // on the result tree through every scan

    ScanWindow() {
        // Set before the window exists so the engine it starts runs 25 times faster; the
        // destructor removes the variable again.
        setenv("GATEWRIGHT_SIM_TIME_SCALE", "25", 1);
        open_new_project("Site");
        w = std::make_unique<ScanDecodeWindow>(ctx);
        checks.emplace(&w->model());
        // FileName_MBus points at the project's M-Bus file, and on_show loads the options before
        // any test touches them.
        w->FileName_MBus = state.MBusFile;
        w->on_show();
    }
    ~ScanWindow() override { unsetenv("GATEWRIGHT_SIM_TIME_SCALE"); }

    // Entry i of the language table, so prompt texts are compared with the table, not with
    // literals.
    std::string text(int i) const { return state.LanguageTable[i]; }
    template <typename T> T* c(const char* name) const { return control<T>(w.get(), name); }
    void click(const char* name) const { c<QPushButton>(name)->click(); }
    // Octets 0..3 are the fields E_IP1..E_IP4.
    QLineEdit* octet(int i) const { return c<QLineEdit>(("E_IP" + std::to_string(i + 1)).c_str()); }

    // Processes events until `done` holds; false after `ms` without.
    static bool wait_for(const std::function<bool()>& done, int ms = 180000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Splits a dotted address into the four octet fields. For the last octet find returns npos, so
    // substr takes the rest of the string; from then wraps to 0, which the ended loop never uses.
    void aim_at(const std::string& address) {
        std::size_t from = 0;
        for (int i = 0; i < 4; ++i) {
            const std::size_t dot = address.find('.', from);
            octet(i)->setText(QString::fromStdString(address.substr(from, dot - from)));
            from = dot + 1;
        }
    }

    // Starts a scan through the window and waits for its end.
    void scan(const std::string& address, bool secondary) {
        aim_at(address);
        c<QComboBox>("CB_ScanBy")->setCurrentIndex(secondary ? 1 : 0);
        click("Btn_StartScan");
        ASSERT_EQ(w->view(), ScanDecodeWindow::View::Scanning) << testing::PrintToString(prompts.texts());
        ASSERT_TRUE(wait_for([&] { return w->view() != ScanDecodeWindow::View::Scanning; }));
    }

    // A scan by secondary address of a line with the register meter alone.
    void scan_register_meter() {
        // The line's one slave answers with register_meter. The simulator and its directory go
        // away when the function returns, after the scan has finished, and the window keeps its
        // result.
        test::TempDir dir;
        write_file(dir / "meter.hex", register_meter);
        write_file(
            dir / "line.json",
            R"({"slaves": [{"name": "m", "primary": 1, "id": "12345678", "telegrams": ["meter.hex"]}]})");
        SimProcess sim(dir / "line.json");
        scan(sim.address(), true);
    }

    // The device list's rows as text, top to bottom.
    std::vector<std::string> device_lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < c<DeviceListView>("LB_AvailableDevice")->count(); ++i)
            out.push_back(c<DeviceListView>("LB_AvailableDevice")->item(i)->text().toStdString());
        return out;
    }

    // Display text of a result-tree index.
    std::string shown(const QModelIndex& i) const { return w->model().data(i).toString().toStdString(); }

    // Parses the M-Bus file the save wrote. A parse failure is reported through EXPECT, and the
    // empty document returned then fails the checks after it.
    pugi::xml_document saved() const {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(read_file(state.MBusFile).c_str()));
        return doc;
    }
};

// --- Layout and texts ---------------------------------------------------------------------------------

TEST_F(ScanWindow, OptionsAreLaidOutWithTheirDefaultsAndTexts) {
    // The window and its title labels have fixed sizes and positions.
    EXPECT_EQ(w->size(), QSize(922, 523));
    EXPECT_EQ(w->windowTitle(), "Scan & Decode");
    EXPECT_EQ(c<QLabel>("L_SW_Code")->text(), "SCAN & DECODE");
    EXPECT_EQ(c<QLabel>("L_SW_Desc")->text(), "Scan & Decode M-Bus Network");
    EXPECT_EQ(c<QLabel>("L_SW_Code")->pos(), QPoint(16, 8));
    EXPECT_EQ(c<QLabel>("L_SW_Desc")->pos(), QPoint(16, 42));

    // Positions in the client area below the 69-pixel title panel.
    struct Placed {
        const char* name;
        QPoint at;
        int width; // 0: not checked
    };
    const Placed placed[] = {
        {"L_ScanBy", {16, 11}, 0},
        {"CB_ScanBy", {176, 8}, 0},
        {"L_HardwareType", {16, 43}, 0},
        {"CB_HardwareType", {176, 40}, 0},
        {"L_IP", {32, 67}, 0},
        {"E_IP1", {176, 64}, 60},
        {"E_IP2", {242, 64}, 60},
        {"E_IP3", {308, 64}, 60},
        {"E_IP4", {374, 64}, 60},
        {"L_Dot1", {237, 67}, 0},
        {"L_Dot2", {303, 67}, 0},
        {"L_Dot3", {369, 67}, 0},
        {"L_MBus_ParGen", {16, 99}, 0},
        {"L_MBus_Baud", {32, 123}, 0},
        {"CB_MBus_Baud", {176, 120}, 0},
        {"L_MBus_Parity", {32, 147}, 0},
        {"CB_MBus_Parity", {176, 144}, 0},
        {"L_Option_Scan", {16, 179}, 0},
        {"CB_Opt_App_Reset", {32, 203}, 0},
        {"E_Opt_App_Reset_Byte", {308, 200}, 60},
        {"CB_Opt_SND_NKE", {32, 227}, 0},
        {"L_Opt_Cut_After", {32, 251}, 0},
        {"E_Opt_Cut_After", {176, 248}, 0},
        {"CB_Opt_Use_Fix_C_Field", {32, 275}, 0},
        {"CB_Opt_Use_Fix_C_Field_Value", {176, 272}, 0},
        {"CB_Opt_Check_BCD_to_Int", {32, 299}, 0},
        {"CB_Opt_Enable_Remote_Scan", {32, 323}, 0},
    };
    for (const Placed& p : placed) {
        QWidget* c = control<QWidget>(w.get(), p.name);
        ASSERT_NE(c, nullptr) << p.name;
        // mapTo gives the position within the window; the placed table counts from below the
        // 69-pixel title panel, so 69 is added.
        EXPECT_EQ(c->mapTo(w.get(), QPoint(0, 0)), p.at + QPoint(0, 69)) << p.name;
        if (p.width) {
            EXPECT_EQ(c->width(), p.width) << p.name;
        }
    }

    // A combo box's item texts in order.
    auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    EXPECT_EQ(items(c<QComboBox>("CB_ScanBy")), (QStringList{"Primary Address", "Secondary Address"}));
    EXPECT_EQ(c<QComboBox>("CB_ScanBy")->currentIndex(), 0);
    EXPECT_EQ(items(c<QComboBox>("CB_HardwareType")), (QStringList{"Ethernet", "Serial"}));
    EXPECT_EQ(c<QComboBox>("CB_HardwareType")->currentIndex(), 0);
    // Only Ethernet is offered for use: the hardware choice is disabled.
    EXPECT_FALSE(c<QComboBox>("CB_HardwareType")->isEnabled());
    EXPECT_EQ(items(c<QComboBox>("CB_MBus_Baud")),
              (QStringList{"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "All"}));
    EXPECT_EQ(c<QComboBox>("CB_MBus_Baud")->currentText(), "2400");
    EXPECT_EQ(items(c<QComboBox>("CB_MBus_Parity")), (QStringList{"NONE", "EVEN", "ODD"}));
    EXPECT_EQ(c<QComboBox>("CB_MBus_Parity")->currentText(), "EVEN");
    EXPECT_EQ(items(c<QComboBox>("CB_Opt_Use_Fix_C_Field_Value")), (QStringList{"0x5X", "0x7X"}));
    EXPECT_EQ(c<QComboBox>("CB_Opt_Use_Fix_C_Field_Value")->currentIndex(), 0);
    for (QCheckBox* b : {c<QCheckBox>("CB_Opt_App_Reset"), c<QCheckBox>("CB_Opt_SND_NKE"),
                         c<QCheckBox>("CB_Opt_Use_Fix_C_Field"), c<QCheckBox>("CB_Opt_Check_BCD_to_Int"),
                         c<QCheckBox>("CB_Opt_Enable_Remote_Scan")})
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_EQ(c<QLineEdit>("E_Opt_App_Reset_Byte")->text(), "");
    EXPECT_EQ(c<QLineEdit>("E_Opt_Cut_After")->text(), "3");
    // No ParGen.xml: the built-in address.
    EXPECT_EQ(octet(0)->text() + "." + octet(1)->text() + "." + octet(2)->text() + "." + octet(3)->text(),
              "192.168.2.205");

    const std::pair<const char*, const char*> texts[] = {
        {"L_ScanBy", "Scan By"},
        {"L_HardwareType", "Select Hardware Type"},
        {"L_IP", "IP Address"},
        {"L_MBus_ParGen", "M-Bus Communication Parameters"},
        {"L_MBus_Baud", "Baudrate"},
        {"L_MBus_Parity", "Parity"},
        {"L_Option_Scan", "Option for Scan "},
        {"L_Opt_Cut_After", "Cut After"},
        {"L_AvailableDevice", "List of Device"},
    };
    for (const auto& [name, t] : texts)
        EXPECT_EQ(control<QLabel>(w.get(), name)->text().toStdString(), t) << name;
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {c<QCheckBox>("CB_Opt_App_Reset"), "Send Application Reset"},
        {c<QCheckBox>("CB_Opt_SND_NKE"), "Send SND NKE"},
        {c<QCheckBox>("CB_Opt_Use_Fix_C_Field"), "Use Fix C Field"},
        {c<QCheckBox>("CB_Opt_Check_BCD_to_Int"), "Check BCD to int if Variable is BCD"},
        {c<QCheckBox>("CB_Opt_Enable_Remote_Scan"), "Enable Remote Scan (Enlarge TimeOut)"},
        {c<QPushButton>("Btn_StartScan"), "Start Scan"},
        {c<QPushButton>("Btn_StopScan"), "Stop Scan"},
        {c<QPushButton>("Btn_AbortScan"), "Abort Scan"},
        {c<QPushButton>("Btn_NewScan"), "New Scan"},
        {c<QPushButton>("Btn_SaveConf"), "Save Conf."},
        {c<QPushButton>("Btn_SaveConfManual"), "Save Node Add. Conf."},
    };
    for (const auto& [b, t] : buttons)
        EXPECT_EQ(b->text().toStdString(), t) << b->objectName().toStdString();

    // View 1: the options and only "Start Scan", at 16,6 of the bottom panel, 145 by 28.
    EXPECT_TRUE(c<QWidget>("P_Options")->isVisibleTo(w.get()));
    EXPECT_FALSE(c<QWidget>("P_Result")->isVisibleTo(w.get()));
    EXPECT_EQ(c<QPushButton>("Btn_StartScan")->geometry(), QRect(16, 6, 145, 28));
    for (QPushButton* b :
         {c<QPushButton>("Btn_StopScan"), c<QPushButton>("Btn_AbortScan"), c<QPushButton>("Btn_NewScan"),
          c<QPushButton>("Btn_SaveConf"), c<QPushButton>("Btn_SaveConfManual")})
        EXPECT_FALSE(b->isVisibleTo(w.get())) << b->objectName().toStdString();
}

// Meter_Baud 5 gives 9600, index 5 of the baud list, and Meter_Par 1 gives ODD. No prompt is shown
// for a file that parses.
TEST_F(ScanWindow, ShowingTakesTheConverterAddressFromParGen) {
    // A missing octet keeps what the field holds.
    // The M-Bus line is the converter's: 9600 baud, odd parity.
    write_file(state.ParGenFile,
               "<Par_Gen><BACnet_IP1>10</BACnet_IP1><BACnet_IP2>1</BACnet_IP2>"
               "<BACnet_IP4>77</BACnet_IP4><Meter_Baud>5</Meter_Baud><Meter_Par>1</Meter_Par>"
               "</Par_Gen><!--SW_VERSION = 1.612-->");
    // Set before showing to prove that the missing BACnet_IP3 leaves the field as it was.
    octet(2)->setText("9");
    w->on_show();
    EXPECT_EQ(octet(0)->text(), "10");
    EXPECT_EQ(octet(1)->text(), "1");
    EXPECT_EQ(octet(2)->text(), "9");
    EXPECT_EQ(octet(3)->text(), "77");
    EXPECT_EQ(c<QComboBox>("CB_MBus_Baud")->currentText(), "9600");
    EXPECT_EQ(c<QComboBox>("CB_MBus_Parity")->currentText(), "ODD");
    EXPECT_TRUE(prompts.shown.empty());
    // Without them, the line the converter gets from the configuration: 300 baud, even parity.
    write_file(state.ParGenFile, "<Par_Gen><Meter_Par>0</Meter_Par></Par_Gen>");
    w->on_show();
    EXPECT_EQ(c<QComboBox>("CB_MBus_Baud")->currentText(), "300");
    EXPECT_EQ(c<QComboBox>("CB_MBus_Parity")->currentText(), "NONE");
    // A missing Meter_Par gives EVEN, not NONE: absent and 0 differ.
    write_file(state.ParGenFile, "<Par_Gen/>");
    w->on_show();
    EXPECT_EQ(c<QComboBox>("CB_MBus_Parity")->currentText(), "EVEN");

    // A document that does not parse is reported; the address stays for the user to type.
    write_file(state.ParGenFile, "<Par_Gen><BACnet_IP1>11</Par_Gen>");
    w->on_show();
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_NE(prompts.errors()[0].find("ParGen.xml"), std::string::npos) << prompts.errors()[0];
    EXPECT_EQ(octet(0)->text(), "10");
    EXPECT_EQ(w->view(), ScanDecodeWindow::View::Options);
}

// In the first octet "10." keeps "10" and moves the focus on. In the last octet the dot is dropped
// and the focus stays, so "5" joins the 205 already there: "2055". The reset byte field drops the
// dot too, so "1.2" gives "12".
TEST_F(ScanWindow, DotKeyMovesThroughTheOctetsAndNeverEntersAField) {
    // Key clicks reach only the focused widget of an active window, so the window is shown and
    // activated first.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    octet(0)->setFocus();
    octet(0)->setText("");
    QTest::keyClicks(octet(0), "10.");
    EXPECT_EQ(octet(0)->text(), "10");
    EXPECT_TRUE(octet(1)->hasFocus());
    octet(3)->setFocus();
    QTest::keyClicks(octet(3), "5.");
    EXPECT_EQ(octet(3)->text(), "2055");
    EXPECT_TRUE(octet(3)->hasFocus());
    QTest::keyClicks(c<QLineEdit>("E_Opt_App_Reset_Byte"), "1.2");
    EXPECT_EQ(c<QLineEdit>("E_Opt_App_Reset_Byte")->text(), "12");
}

// --- Scans against the simulator ------------------------------------------------------------------

TEST_F(ScanWindow, PrimaryScanOfTheDemoLine) {
    // The Scanning view puts Stop and Abort where Start was, and runs T_InScan every 1000 ms.
    SimProcess sim(demo_line);
    aim_at(sim.address());
    click("Btn_StartScan");

    // View 2: the device list, "Stop Scan" and "Abort Scan" in the places of the first two buttons.
    ASSERT_EQ(w->view(), ScanDecodeWindow::View::Scanning);
    EXPECT_EQ(c<QLabel>("L_ScanProgress")->text(), "Scan in Progress...");
    EXPECT_TRUE(c<DeviceListView>("LB_AvailableDevice")->isVisibleTo(w.get()));
    EXPECT_TRUE(c<QLabel>("L_AvailableDevice")->isVisibleTo(w.get()));
    EXPECT_FALSE(c<QTreeView>("TV_ScanResult")->isVisibleTo(w.get()));
    EXPECT_EQ(c<QPushButton>("Btn_StopScan")->geometry(), QRect(16, 6, 145, 28));
    EXPECT_EQ(c<QPushButton>("Btn_AbortScan")->geometry(), QRect(169, 6, 145, 28));
    EXPECT_TRUE(c<QPushButton>("Btn_StopScan")->isVisibleTo(w.get()));
    EXPECT_TRUE(c<QPushButton>("Btn_AbortScan")->isVisibleTo(w.get()));
    EXPECT_FALSE(c<QPushButton>("Btn_StartScan")->isVisibleTo(w.get()));
    EXPECT_TRUE(c<QTimer>("T_InScan")->isActive());
    EXPECT_EQ(c<QTimer>("T_InScan")->interval(), 1000);

    // The list follows its last line while the scan runs.
    w->show();
    ASSERT_TRUE(wait_for([&] { return c<DeviceListView>("LB_AvailableDevice")->count() > 60; }));
    QScrollBar* bar = c<DeviceListView>("LB_AvailableDevice")->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    ASSERT_TRUE(wait_for([&] { return w->view() != ScanDecodeWindow::View::Scanning; }));
    EXPECT_TRUE(prompts.shown.empty()) << testing::PrintToString(prompts.texts());
    const auto lines = device_lines();
    // A primary scan lists every address from 0 to 250, 251 rows. Rows 1 to 6, the demo meters,
    // end in an empty text after the tab; every other row shows [NOT FOUND].
    ASSERT_EQ(lines.size(), 251u);
    for (int a = 0; a <= 250; ++a) {
        const bool on_line = a >= 1 && a <= 6;
        EXPECT_EQ(lines[a], "ID = " + std::to_string(a) + "\t" + (on_line ? "" : "[NOT FOUND]"));
    }

    // View 3: the count, the tree, "New Scan" and "Save Conf.".
    ASSERT_EQ(w->view(), ScanDecodeWindow::View::Finished);
    EXPECT_EQ(c<QLabel>("L_ScanProgress")->text(), "Number of Slaves");
    EXPECT_EQ(c<QLabel>("L_Num_Slave")->text(), "6");
    EXPECT_TRUE(c<QTreeView>("TV_ScanResult")->isVisibleTo(w.get()));
    EXPECT_FALSE(c<DeviceListView>("LB_AvailableDevice")->isVisibleTo(w.get()));
    EXPECT_EQ(c<QPushButton>("Btn_NewScan")->geometry(), QRect(16, 6, 145, 28));
    EXPECT_EQ(c<QPushButton>("Btn_SaveConf")->geometry(), QRect(169, 6, 145, 28));
    EXPECT_TRUE(c<QPushButton>("Btn_NewScan")->isVisibleTo(w.get()));
    EXPECT_TRUE(c<QPushButton>("Btn_SaveConf")->isVisibleTo(w.get()));
    EXPECT_FALSE(c<QPushButton>("Btn_StopScan")->isVisibleTo(w.get()));

    // Every meter with every value, in the order of their addresses.
    const auto expected = demo_slaves();
    ASSERT_EQ(w->model().slave_count(), 6);
    for (int s = 0; s < 6; ++s) {
        const scan::ScannedMeter& found = w->slaves()[static_cast<std::size_t>(s)];
        EXPECT_EQ(found.primary_address, s + 1);
        const scan::ScannedMeter& want = expected.at(found.secondary_address);
        // The tree's meter and value rows must be exactly the texts of meter_line and
        // variable_line.
        EXPECT_EQ(shown(w->model().slave_index(s)), scan::meter_line(want));
        ASSERT_EQ(w->model().rowCount(w->model().slave_index(s)), static_cast<int>(want.values.size()));
        for (int v = 0; v < static_cast<int>(want.values.size()); ++v)
            EXPECT_EQ(shown(w->model().variable_index(s, v)), scan::variable_line(want.values[v]));
    }

    // New Scan empties the result and goes back to the options.
    click("Btn_NewScan");
    EXPECT_EQ(w->view(), ScanDecodeWindow::View::Options);
    EXPECT_TRUE(w->slaves().empty());
    EXPECT_EQ(w->model().slave_count(), 0);
}

TEST_F(ScanWindow, SecondaryScanOfTheDemoLineAndSavingIt) {
    SimProcess sim(demo_line);
    scan(sim.address(), true);
    ASSERT_EQ(w->view(), ScanDecodeWindow::View::Finished);
    // Secondary IDs appear in ascending order between the start and finish lines.
    EXPECT_EQ(device_lines(),
              (std::vector<std::string>{"Start Scan By Secondary Address", "ID = 12345678", "ID = 12349876",
                                        "ID = 12349877", "ID = 31000042", "ID = 50120007", "ID = 71110245",
                                        "Finish Scan By Secondary Address"}));
    ASSERT_EQ(c<QLabel>("L_Num_Slave")->text(), "6");
    const auto expected = demo_slaves();
    for (int s = 0; s < 6; ++s) {
        const scan::ScannedMeter& found = w->slaves()[static_cast<std::size_t>(s)];
        EXPECT_EQ(shown(w->model().slave_index(s)), scan::meter_line(expected.at(found.secondary_address)));
    }

    // One value of the first meter unticked: the meter is mixed and saved enabled, that value disabled.
    w->model().set_variable_checked(0, 1, false);
    ASSERT_EQ(w->model().slave_check(0), Qt::PartiallyChecked);
    // With no M-Bus file there is no question, only information 1330.
    click("Btn_SaveConf"); // no file yet: no question
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{text(1330)});
    EXPECT_EQ(prompts.shown.back().kind, Kind::Information);
    {
        const auto doc = saved();
        const pugi::xml_node root = doc.document_element();
        EXPECT_STREQ(root.name(), "M-Bus_Network");
        // Nothing follows the root element, so no version comment is written.
        EXPECT_FALSE(root.next_sibling()); // no version comment
        std::vector<pugi::xml_node> nodes;
        for (pugi::xml_node n : root.children("Nodo"))
            nodes.push_back(n);
        ASSERT_EQ(nodes.size(), 6u);
        EXPECT_STREQ(nodes[0].attribute("Enable_Node").value(), "1");
        EXPECT_STREQ(nodes[0].attribute("Node_ID_Type").value(), "1"); // "Secondary Address" chosen
        EXPECT_STREQ(nodes[0].attribute("ID_Secondary").value(), "12345678");
        // The field shows 3 and the file stores 2; the register test below gives 5 to 4 the same
        // way.
        EXPECT_STREQ(nodes[0].attribute("Cut_After").value(), "2"); // "Cut After" 3
        int v = 0;
        // Only the second Variabile of the first node is saved disabled.
        for (pugi::xml_node var : nodes[0].children("Variabile"))
            EXPECT_STREQ(var.attribute("Enable").value(), v++ == 1 ? "0" : "1") << v;
        for (std::size_t n = 1; n < nodes.size(); ++n)
            EXPECT_STREQ(nodes[n].attribute("Enable_Node").value(), "1");
    }

    // Asked when the file exists: Cancel writes nothing and confirms nothing.
    const std::string first = read_file(state.MBusFile);
    prompts.clear();
    prompts.answers.push_back(Answer::Cancel);
    click("Btn_SaveConf");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{text(1337)});
    EXPECT_EQ(prompts.shown[0].kind, Kind::ConfirmCancel);
    EXPECT_EQ(read_file(state.MBusFile), first);

    // Yes appends the slaves once more, their registers counted from 1 again.
    prompts.clear();
    prompts.answers.push_back(Answer::Yes);
    click("Btn_SaveConf");
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{text(1337), text(1330)}));
    {
        const auto doc = saved();
        std::vector<pugi::xml_node> nodes;
        for (pugi::xml_node n : doc.document_element().children("Nodo"))
            nodes.push_back(n);
        ASSERT_EQ(nodes.size(), 12u);
        for (std::size_t n = 0; n < 6; ++n)
            EXPECT_STREQ(nodes[n].attribute("ID_Secondary").value(),
                         nodes[n + 6].attribute("ID_Secondary").value());
        EXPECT_STREQ(nodes[0].child("Variabile").attribute("ModReg").value(), "1");
        EXPECT_STREQ(nodes[6].child("Variabile").attribute("ModReg").value(), "1");
        EXPECT_STREQ(nodes[5].last_child().attribute("ModReg").value(),
                     nodes[11].last_child().attribute("ModReg").value());
    }

    // No asks once more, naming the meters that would be lost, No first: No keeps the file.
    const std::string appended = read_file(state.MBusFile);
    const std::string lose = text(2461) + "12" + text(2462);
    prompts.clear();
    prompts.answers = {Answer::No, Answer::No};
    click("Btn_SaveConf");
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{text(1337), lose}));
    EXPECT_EQ(prompts.shown[1].kind, Kind::Warning);
    EXPECT_EQ(prompts.default_buttons()[1], Answer::No);
    EXPECT_EQ(read_file(state.MBusFile), appended);

    // Yes then replaces the file; the network window shows every node and value.
    prompts.clear();
    prompts.answers = {Answer::No, Answer::Yes};
    click("Btn_SaveConf");
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{text(1337), lose, text(1330)}));
    MBusNetworkWindow network(ctx);
    NewNodeIdDialog new_id(ctx);
    EngUnitDialog eng_unit(ctx);
    network.set_dialogs(&new_id, &eng_unit);
    network.on_show();
    ASSERT_TRUE(network.document_loaded()) << testing::PrintToString(prompts.errors());
    const auto& nodes = network.model().nodes();
    ASSERT_EQ(nodes.size(), 6u);
    for (std::size_t n = 0; n < 6; ++n) {
        const scan::ScannedMeter& slave = w->slaves()[n];
        EXPECT_TRUE(nodes[n].Enable);
        EXPECT_EQ(nodes[n].Node_ID_Primary, slave.primary_address);
        EXPECT_EQ(nodes[n].Description, slave.manufacturer_text);
        ASSERT_EQ(nodes[n].values.size(), slave.values.size());
        for (std::size_t v = 0; v < slave.values.size(); ++v) {
            EXPECT_EQ(nodes[n].values[v].Description, scan::variable_description(slave.values[v]));
            EXPECT_EQ(nodes[n].values[v].Enable, !(n == 0 && v == 1));
        }
    }
}

TEST_F(ScanWindow, AllBaudRatesShowEachMeterWithItsRateTheProgressAndTheMetersTheLineCannotRead) {
    // The pace and the extra time-out are checked with the other fields.
    c<QLineEdit>("E_Opt_Pace")->setText("fast");
    click("Btn_StartScan");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{text(2502)});
    EXPECT_EQ(w->view(), ScanDecodeWindow::View::Options);
    prompts.clear();
    c<QLineEdit>("E_Opt_Pace")->setText("");
    c<QLineEdit>("E_Opt_Extra_Timeout")->setText("100");

    SimProcess sim(std::filesystem::path(demo_line).parent_path() / "mixed-rates.json");
    aim_at(sim.address());
    c<QComboBox>("CB_ScanBy")->setCurrentIndex(1);
    // Index 8 of the baud list is "All".
    c<QComboBox>("CB_MBus_Baud")->setCurrentIndex(8);
    click("Btn_StartScan");
    ASSERT_EQ(w->view(), ScanDecodeWindow::View::Scanning) << testing::PrintToString(prompts.texts());
    // Under the device list: where the search stands.
    ASSERT_TRUE(
        wait_for([&] { return c<QLabel>("L_ScanStatus")->text().contains("300 baud (1 of 3): mask "); }));
    EXPECT_TRUE(c<QLabel>("L_ScanStatus")->isVisibleTo(w.get()));
    EXPECT_EQ(c<QLabel>("L_ScanStatus")->geometry().top(),
              c<DeviceListView>("LB_AvailableDevice")->geometry().bottom() + 7);
    ASSERT_TRUE(wait_for([&] { return w->view() != ScanDecodeWindow::View::Scanning; }));
    // Each rate gets a header line and a secondary scan of its own, and each ID line carries the
    // rate it answered at.
    EXPECT_EQ(device_lines(),
              (std::vector<std::string>{
                  "=== 300 baud ===", "Start Scan By Secondary Address", "ID = 12345678\t300 baud",
                  "ID = 50120007\t300 baud", "Finish Scan By Secondary Address",
                  "=== 2400 baud ===", "Start Scan By Secondary Address", "ID = 12349876\t2400 baud",
                  "ID = 71110245\t2400 baud", "Finish Scan By Secondary Address",
                  "=== 9600 baud ===", "Start Scan By Secondary Address", "ID = 12349877\t9600 baud",
                  "ID = 31000042\t9600 baud", "Finish Scan By Secondary Address"}));
    ASSERT_EQ(c<QLabel>("L_Num_Slave")->text(), "6");

    // The configuration's line runs at one rate: the save names the meters it cannot read.
    const Loaded<ParGen> pargen = read_pargen(state.ParGenFile);
    const std::int32_t line_baud =
        pargen.found() ? scan::line_settings(pargen.value()).baud : scan::LineSettings{}.baud;
    click("Btn_SaveConf");
    ASSERT_EQ(prompts.texts().size(), 1u);
    const std::string said = prompts.texts()[0];
    // rfind at position 0 returning 0 checks that the message starts with information 1330
    // followed by the rate text.
    EXPECT_EQ(said.rfind(text(1330) + "\n\n" + text(2514) + std::to_string(line_baud) + text(2515), 0), 0u)
        << said;
    const struct {
        const char* meter;
        std::int32_t baud;
    } named[] = {{"12345678 at 300", 300}, {"12349876 at 2400", 2400}, {"31000042 at 9600", 9600}};
    // A meter is named exactly when its rate differs from the line's rate.
    for (const auto& n : named)
        EXPECT_EQ(said.find(n.meter) != std::string::npos, n.baud != line_baud) << said;
}

TEST_F(ScanWindow, RegistersFollowTheSizeOfEachValue) {
    scan_register_meter();
    ASSERT_EQ(w->model().slave_count(), 1);
    // The save reads Scan By as it is when Save is pressed, so primary gives Node_ID_Type 0 though
    // the scan was secondary.
    c<QComboBox>("CB_ScanBy")->setCurrentIndex(0); // the choice at the time of saving counts
    c<QLineEdit>("E_Opt_Cut_After")->setText("5");
    click("Btn_SaveConf");

    const auto doc = saved();
    const pugi::xml_node nodo = doc.document_element().child("Nodo");
    EXPECT_STREQ(nodo.attribute("Node_ID_Type").value(), "0");
    EXPECT_STREQ(nodo.attribute("Cut_After").value(), "4");
    struct Want {
        const char* mod_reg;
        const char* length;
        const char* dim;
    };
    // Each ModReg is the previous one plus that value's register count: 1, then 2 (one register),
    // 4 (two), 6 (two), 10 (four).
    const Want want[] = {
        {"1", "0", "1"}, {"2", "0", "6"}, {"4", "4", "7"}, {"6", "6", "7"}, {"10", "0", "0"}};
    std::size_t i = 0;
    for (pugi::xml_node var : nodo.children("Variabile")) {
        ASSERT_LT(i, std::size(want));
        EXPECT_STREQ(var.attribute("ModReg").value(), want[i].mod_reg) << i;
        EXPECT_STREQ(var.attribute("Length").value(), want[i].length) << i;
        EXPECT_STREQ(var.attribute("Dim").value(), want[i].dim) << i;
        ++i;
    }
    // Exactly five values are saved, no more.
    EXPECT_EQ(i, std::size(want));
}

TEST_F(ScanWindow, SaveErrorsConfirmNothingAndKeepTheFile) {
    scan_register_meter();
    ASSERT_EQ(w->model().slave_count(), 1);

    // A file that cannot take nodes: its error, nothing confirmed, the file as it was.
    const std::string broken = "<M-Bus_Network><Nodo></M-Bus_Network>";
    write_file(state.MBusFile, broken);
    prompts.answers.push_back(Answer::Yes);
    click("Btn_SaveConf");
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].kind, Kind::Error);
    EXPECT_NE(prompts.shown[1].text.find("M_Bus.xml"), std::string::npos) << prompts.shown[1].text;
    EXPECT_EQ(read_file(state.MBusFile), broken);

    // A file that cannot be written.
    prompts.clear();
    // A path below a file cannot be written: the only prompt is the error.
    w->FileName_MBus = state.MBusFile / "M_Bus.xml"; // below a file
    click("Btn_SaveConf");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Kind::Error);
    EXPECT_EQ(read_file(state.MBusFile), broken);
}

TEST_F(ScanWindow, AnEmptyLineFinishesWithNoSlavesAndNothingToSave) {
    test::TempDir dir;
    write_file(dir / "line.json", R"({"slaves": []})");
    write_file(state.MBusFile, "<M-Bus_Network/>");
    SimProcess sim(dir / "line.json");
    scan(sim.address(), true);
    ASSERT_EQ(w->view(), ScanDecodeWindow::View::Finished);
    EXPECT_EQ(c<QLabel>("L_Num_Slave")->text(), "0");
    EXPECT_EQ(w->model().rowCount(), 0);
    click("Btn_SaveConf");
    // With no slaves, saving shows nothing and leaves the file untouched.
    EXPECT_TRUE(prompts.shown.empty()) << testing::PrintToString(prompts.texts());
    EXPECT_EQ(read_file(state.MBusFile), "<M-Bus_Network/>");
}

// Two meters sharing a number are read and shown side by side; Save Capture writes what the simulator
// replays, and refuses a directory of other files.
TEST_F(ScanWindow, SharedNumberSideBySideAndSaveCapture) {
    test::TempDir dir;
    fs::copy_file(demo_line.parent_path() / "water_meter.hex", dir / "water.hex");
    write_file(dir / "line.json", R"({"slaves": [
        {"primary": 1, "id": "44556677", "telegrams": ["water.hex"]},
        {"primary": 2, "id": "44556677", "manufacturer": "ABC", "telegrams": ["water.hex"]}]})");
    SimProcess sim(dir / "line.json");
    scan(sim.address(), true);
    ASSERT_EQ(w->view(), ScanDecodeWindow::View::Finished);
    EXPECT_EQ(c<QLabel>("L_Num_Slave")->text(), "2");
    EXPECT_FALSE(c<DeviceListView>("LB_AvailableDevice")->isHidden());
    // Both meters with number 44556677 are listed on one line between texts 2520 and 2521, told
    // apart by manufacturer. The device list stays visible after the scan.
    EXPECT_EQ(device_lines().back(),
              "ID = 44556677\t" + text(2520) + "44556677 ABC 10 07, 44556677 GWR 10 07" + text(2521));
    ASSERT_FALSE(c<QPushButton>("Btn_SaveCapture")->isHidden());
    EXPECT_EQ(c<QPushButton>("Btn_SaveCapture")->text(), "Save Capture...");
    // GW_SCAN_WINDOW_SHOT, when set, names a file for a picture of the window.
    if (const char* shot = std::getenv("GW_SCAN_WINDOW_SHOT")) w->grab().save(QString::fromLocal8Bit(shot));

    // prompts.files answers the directory chooser: a directory prompt, then information 2524 with
    // the path.
    prompts.files.push_back(dir / "capture");
    click("Btn_SaveCapture");
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].kind, Kind::Directory);
    EXPECT_EQ(prompts.shown[1].kind, Kind::Information);
    EXPECT_EQ(prompts.shown[1].text, text(2524) + (dir / "capture").string());
    const auto replay = sim::load_line(dir / "capture" / "line.json");
    ASSERT_TRUE(replay.found()) << replay.message();
    ASSERT_EQ(replay->slaves.size(), 2u);
    // The byte the test marks as the manufacturer differs between the two replayed meters.
    EXPECT_NE(replay->slaves[0].telegrams[0][11], replay->slaves[1].telegrams[0][11]); // the manufacturers

    prompts.clear();
    // The temp directory holds the test's own files, so Save Capture refuses it with an error
    // starting with 2525.
    prompts.files.push_back(dir.path());
    click("Btn_SaveCapture");
    ASSERT_EQ(prompts.errors().size(), 1u);
    EXPECT_TRUE(prompts.errors()[0].starts_with(text(2525))) << prompts.errors()[0];
}

TEST_F(ScanWindow, ASilentConverterGivesTheAnalyzerErrorAndTheOptions) {
    const std::string silent = test::silent_loopback_address();
    aim_at(silent);
    click("Btn_StartScan");
    ASSERT_EQ(w->view(), ScanDecodeWindow::View::Scanning);

    // Start while the engine scans (the button is hidden then; the window may be reopened meanwhile).
    w->start_scan_clicked();
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{text(1326)});

    ASSERT_TRUE(wait_for([&] { return w->view() != ScanDecodeWindow::View::Scanning; }));
    EXPECT_EQ(w->view(), ScanDecodeWindow::View::Options);
    // The message names the address tried.
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{text(1326), text(1329) + "\n\n" + text(2460) + silent}));
    EXPECT_EQ(prompts.shown.back().kind, Kind::Error);

    // An address that is not one fails the same way, and says why.
    prompts.clear();
    // The octet 256 is not rejected when Start is pressed: it fails through the same error, which
    // adds the reason.
    octet(3)->setText("256");
    click("Btn_StartScan");
    ASSERT_TRUE(wait_for([&] { return w->view() != ScanDecodeWindow::View::Scanning; }));
    ASSERT_EQ(prompts.texts().size(), 1u);
    EXPECT_TRUE(prompts.texts()[0].starts_with(text(1329) + "\n\n" + text(2460) +
                                               silent.substr(0, silent.rfind('.')) + ".256"))
        << prompts.texts()[0];
    EXPECT_NE(prompts.texts()[0].find("is not an IPv4 address"), std::string::npos);
}

TEST_F(ScanWindow, ApplicationResetByteIsAByteOrEmpty) {
    aim_at(test::silent_loopback_address());
    struct Case {
        bool checked;
        const char* byte;
        bool starts;
    };
    // "0x1f" and "$FF" are accepted as hex, and "-1", "12a", "256" and a lone space are not.
    // Unticked, "xyz" is ignored.
    const Case cases[] = {
        {true, "", true},     {true, "0", true},  {true, "255", true},  {true, "$FF", true},
        {true, "0x1f", true}, {true, " 7", true}, {true, "256", false}, {true, "-1", false},
        {true, "12a", false}, {true, " ", false}, {false, "xyz", true},
    };
    for (const Case& k : cases) {
        prompts.clear();
        c<QCheckBox>("CB_Opt_App_Reset")->setChecked(k.checked);
        c<QLineEdit>("E_Opt_App_Reset_Byte")->setText(k.byte);
        click("Btn_StartScan");
        // A started scan is aborted, awaited and cleared with New Scan so the next case starts
        // from Options without prompts.
        if (k.starts) {
            EXPECT_EQ(w->view(), ScanDecodeWindow::View::Scanning) << k.byte;
            click("Btn_AbortScan");
            ASSERT_TRUE(wait_for([&] { return w->view() != ScanDecodeWindow::View::Scanning; }));
            click("Btn_NewScan");
            EXPECT_TRUE(prompts.shown.empty()) << k.byte << testing::PrintToString(prompts.texts());
        } else {
            EXPECT_EQ(prompts.texts(), std::vector<std::string>{text(1343)}) << k.byte;
            EXPECT_EQ(w->view(), ScanDecodeWindow::View::Options) << k.byte;
            // A rejected byte never starts the engine's scan.
            EXPECT_FALSE(w->engine().scanning()) << k.byte;
        }
    }
}

TEST_F(ScanWindow, ClosingAbortsTheScanAndPausesTheEngine) {
    SimProcess sim(demo_line);
    aim_at(sim.address());
    c<QComboBox>("CB_ScanBy")->setCurrentIndex(1);
    click("Btn_StartScan");
    ASSERT_TRUE(wait_for([&] { return c<DeviceListView>("LB_AvailableDevice")->count() >= 1; }));
    EXPECT_TRUE(w->engine_running());

    // on_close stops T_InScan at once. The engine then leaves analyzer mode and pauses within 30
    // s.
    w->on_close();
    EXPECT_FALSE(c<QTimer>("T_InScan")->isActive());
    // The engine leaves analyzer mode, then pauses.
    ASSERT_TRUE(wait_for([&] { return !w->engine().scanning() && !w->engine_running(); }, 30000));

    // Reopened: the options, the engine running again, and a new scan possible at once.
    w->on_show();
    EXPECT_EQ(w->view(), ScanDecodeWindow::View::Options);
    EXPECT_TRUE(w->engine_running());
    c<QComboBox>("CB_ScanBy")->setCurrentIndex(0);
    click("Btn_StartScan");
    EXPECT_EQ(w->view(), ScanDecodeWindow::View::Scanning);
    EXPECT_TRUE(prompts.shown.empty()) << testing::PrintToString(prompts.texts());
    ASSERT_TRUE(wait_for([&] { return c<DeviceListView>("LB_AvailableDevice")->count() >= 2; }));
    // The new primary scan's first row is address 0, so no rows of the aborted secondary scan
    // remain.
    EXPECT_EQ(device_lines()[0], "ID = 0\t[NOT FOUND]"); // nothing left of the aborted scan
    click("Btn_StopScan");
    ASSERT_TRUE(wait_for([&] { return w->view() == ScanDecodeWindow::View::Finished; }));
    // After Stop Scan the tree has as many meters as the window's slave list.
    EXPECT_EQ(w->model().slave_count(), static_cast<int>(w->slaves().size()));
}

// --- The device list and the result tree ---------------------------------------------------------------

// --- From the main window ---------------------------------------------------------------------------

struct ScanFromMainWindow : test::GuiFixture {
    std::unique_ptr<MainWindow> main;
    // Builds the main window with the home path and attaches the dialogs create_dialogs makes for
    // it.
    void start() {
        main = std::make_unique<MainWindow>(ctx, home.path());
        main->attach(create_dialogs(ctx, main.get()));
    }
};

TEST_F(ScanFromMainWindow, OpensTheWindowAfterItsQuestionWithTheWiredLayout) {
    // The settings naming the project are written to Gatewright.xml in home before start.
    open_new_project("Plant");
    {
        Settings s;
        s.ProjectName = "Plant";
        ASSERT_TRUE(gw::test::succeeded(write_settings(home / "Gatewright.xml", s)));
    }
    start();
    auto* scan = qobject_cast<ScanDecodeWindow*>(main->dialogs().ScanDecode);
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->parent(), main.get());
    // Created once, after the options window and before the BDT window.
    const QObjectList children = main->children();
    EXPECT_LT(children.indexOf(main->dialogs().SoftOptions), children.indexOf(scan));
    EXPECT_LT(children.indexOf(scan), children.indexOf(main->dialogs().BACnet_BDT));

    const auto open_scan = [&] { control<QPushButton>(main.get(), "Btn_ScanDecode")->click(); };
    QWidget* opened = nullptr;
    // answer_modal clicks the button and hands over the modal window. While open it must have the
    // project's M-Bus file, the Options view and a running engine; closing it pauses the engine.
    test::answer_modal(open_scan, [&](QWidget* modal) {
        opened = modal;
        EXPECT_EQ(scan->FileName_MBus, state.MBusFile);
        EXPECT_EQ(scan->view(), ScanDecodeWindow::View::Options);
        EXPECT_TRUE(scan->engine_running());
        modal->close();
    });
    EXPECT_EQ(opened, scan);
    EXPECT_FALSE(scan->engine_running()); // paused while closed

    // With a network already there, it opens only after Yes.
    write_file(state.MBusFile, "<M-Bus_Network/>");
    prompts.answers.push_back(Answer::Yes);
    opened = nullptr;
    test::answer_modal(open_scan, [&](QWidget* modal) {
        opened = modal;
        modal->close();
    });
    EXPECT_EQ(opened, scan);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{state.LanguageTable[1278]});
}

} // namespace
} // namespace gw
