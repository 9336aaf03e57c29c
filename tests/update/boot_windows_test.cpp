// The Ethernet and serial update windows: their steps, the connection check, and the hand-off to the
// updaters (stand-in scripts placed where the updaters belong).
#include <algorithm>
#include <filesystem>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "core/image/image_builder.hpp"
#include "core/update/ethernet_update_xml.hpp"
#include "platform/qt/icmp_echo.hpp"
#include "platform/qt/qt_program_launcher.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "ui/project/open_configuration_dialog.hpp"
#include "ui/update/boot_ser_window.hpp"
#include "ui/update/boot_tcp_window.hpp"

namespace {

namespace fs = std::filesystem;
using namespace gw::test;
using gw::BootSerialWindow;
using gw::BootTcpWindow;

// Answers every request at once, with data or without, or never.
struct FakeEcho final : gw::update::EchoClient {
    // The reply each send arms: nullopt never answers, 0 answers without data, and a positive size
    // such as 24 answers with data.
    std::optional<int> answer;
    // Every host passed to send, in order, so a test can check which address the window actually
    // echoed.
    std::vector<std::string> hosts;
    // The reply waiting to be taken; only send sets it, copying answer.
    std::optional<int> due;
    // Records the host and arms one reply. The returned Status is default-constructed, so the
    // window never sees a send fail.
    gw::Status send(const std::string& host, std::string_view) override {
        hosts.push_back(host);
        due = answer;
        return {};
    }
    // Hands over the armed reply once and clears it, so each send yields at most one reply, and
    // later polls get nullopt until the next send.
    std::optional<int> take_reply() override { return std::exchange(due, std::nullopt); }
};

// A stand-in updater: writes the number of its arguments and each of them on a line, then, after a pause,
// "done".
void place_updater(const fs::path& file) {
    // The script writes $# and then each argument on its own line to its own path plus ".ran". The
    // sleep runs before "done" is appended, so "done" appears in the file only if the caller
    // waited for the script to exit. For example, a run with no arguments that is waited for
    // leaves "0\ndone\n".
    write_file(file,
               "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.ran\"\nsleep 0.3\necho done >> \"$0.ran\"\n");
    // owner_all gives the owner read, write and execute, which lets the launcher run the script as
    // a program.
    fs::permissions(file, fs::perms::owner_all);
}

struct BootWindowTest : GuiFixture {
    gw::QtProgramLauncher real_launcher;
    // real_launcher is declared before real_ctx, so it is already constructed when real_ctx takes
    // a reference to it.
    gw::AppContext real_ctx{state, prompts, real_launcher, urls};
    // The virtual clock handed to the TCP window. run_check advances it by 10 per step, and the
    // tests treat 10000 as the ten-second limit.
    std::int64_t now = 0;

    BootWindowTest() {
        // Blanks in the program directory: every path handed to an updater must survive them.
        state.set_program_dir(home / "Program Files");
        fs::create_directories(state.MasterDir);
        open_new_project("Plant A");
        build_banks();
    }
    // The bank files Update Device writes before it opens an update window.
    void build_banks() {
        gw::update::ImageBuilder builder;
        // Compile must succeed on this builder before WriteBanks. A non-empty refusal here would
        // leave the update tests without bank files to check.
        EXPECT_FALSE(builder.Compile(state.ProjectDir).refusal);
        EXPECT_TRUE(builder.WriteBanks(state.ProjectDir).ok());
    }
    // Where WriteBanks puts the bank files; the refusal tests damage files here after Next.
    fs::path bin() const { return state.ProjectDir / "bin"; }

    // Reads a language-table entry by number, so expectations follow whatever text the table
    // holds.
    std::string text(int i) const { return state.LanguageTable[i]; }

    // A TCP window with a fake echo client on a virtual clock.
    std::unique_ptr<BootTcpWindow> tcp_window(gw::AppContext& c, FakeEcho** echo) {
        auto w = std::make_unique<BootTcpWindow>(c);
        // *echo is taken before ownership moves into the window. The pointer stays valid only
        // while the window lives and keeps this client.
        auto fake = std::make_unique<FakeEcho>();
        *echo = fake.get();
        w->use_echo_client(std::move(fake));
        // The lambda reads now on every call, so changing now between steps moves the window's
        // clock. It captures this, so the window must not outlive the fixture.
        w->use_clock([this] { return now; });
        return w;
    }
    // Fills E_IP1 to E_IP4 in order with setText; no key events are sent.
    void set_address(BootTcpWindow& w, const std::array<const char*, 4>& octets) {
        for (int i = 0; i < 4; ++i)
            control<QLineEdit>(&w, ("E_IP" + std::to_string(i + 1)).c_str())->setText(octets[i]);
    }
    // The click starts the check, and each pass advances the clock by 10 and runs one step until
    // checking() turns false. With answer 24 the first step after the send takes the reply, so the
    // loop ends well before 400. With no answer it runs past 10000, more than a thousand steps.
    void run_check(BootTcpWindow& w) {
        control<QPushButton>(&w, "Btn_Ping")->click();
        while (w.checking()) {
            now += 10;
            w.Ping_Step();
        }
    }
    // isVisibleTo judges visibility relative to w, so this works on a window that was never shown
    // on screen.
    bool address_step_shown(const BootTcpWindow& w) const {
        return control<QLineEdit>(&w, "E_IP1")->isVisibleTo(&w) &&
               control<QPushButton>(&w, "Btn_Next")->isVisibleTo(&w) &&
               !control<QPushButton>(&w, "Btn_Update")->isVisibleTo(&w);
    }
};

TEST_F(BootWindowTest, EthernetWindowOpensOnTheAddressStepWithTheLastAddress) {
    FakeEcho* echo;
    auto w = tcp_window(ctx, &echo);
    EXPECT_EQ(w->size(), QSize(350, 233));
    EXPECT_EQ(w->windowTitle(), "Update Firmware from Ethernet (UDP)");
    EXPECT_EQ(control<QLabel>(w.get(), "L_SW_Desc")->text(), "Update Firmware from Ethernet (UDP)");
    EXPECT_EQ(control<QLabel>(w.get(), "L_SW_Code")->text(), QString::fromStdString(state.SoftwareCode));
    EXPECT_EQ(control<QLabel>(w.get(), "L_IP_Address")->text(), "Insert the IP Address of  GW4011");
    for (QCheckBox* b :
         {control<QCheckBox>(w.get(), "CB_Firmware"), control<QCheckBox>(w.get(), "CB_Read_Firm"),
          control<QCheckBox>(w.get(), "CB_Conf"), control<QCheckBox>(w.get(), "CB_Read_Conf")})
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_EQ(control<QCheckBox>(w.get(), "CB_Read_Firm")->text(), "Read Firmware when finish");
    EXPECT_EQ(control<QPushButton>(w.get(), "Btn_Update")->text(), "Execute update firmware");

    // The stored address carries blanks around it; address() must come back without them.
    state.settings.LastIpAddress = " 10.1.2.30 ";
    w->on_show();
    EXPECT_TRUE(address_step_shown(*w));
    EXPECT_EQ(w->address(), "10.1.2.30");
    // A stored address the check refuses leaves the boxes as they are.
    state.settings.LastIpAddress = "10.1.2";
    w->on_show();
    EXPECT_EQ(w->address(), "10.1.2.30");
    // on_show alone never marks the device as found.
    EXPECT_FALSE(w->Esegui_Ping);
}

TEST_F(BootWindowTest, ADotTypedInAnOctetMovesToTheNext) {
    FakeEcho* echo;
    auto w = tcp_window(ctx, &echo);
    w->on_show();
    w->show();
    // Focus moves and key clicks need a real, exposed window, which is why it is shown here,
    // unlike in the other tests.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    for (const char* octet : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
        control<QLineEdit>(w.get(), octet)->clear();
    control<QLineEdit>(w.get(), "E_IP1")->setFocus();
    // Each dot moves focus to the next box, so sending every group to the current focus widget
    // fills E_IP1, E_IP2, E_IP3 and E_IP4 in turn.
    QTest::keyClicks(QApplication::focusWidget(), "192.");
    QTest::keyClicks(QApplication::focusWidget(), "168.");
    QTest::keyClicks(QApplication::focusWidget(), "7.");
    QTest::keyClicks(QApplication::focusWidget(), "12");
    EXPECT_EQ(w->address(), "192.168.7.12");
    // No dot follows "12", so focus stays in the last box.
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w.get(), "E_IP4"));
}

TEST_F(BootWindowTest, AnsweringDeviceIsFoundAndNextStoresItsAddress) {
    FakeEcho* echo;
    auto w = tcp_window(ctx, &echo);
    w->on_show();
    set_address(*w, {"10", "1", "2", "30"});
    // Any positive answer counts as a device; 24 is just a reply with data.
    echo->answer = 24;
    run_check(*w);
    EXPECT_EQ(echo->hosts.front(), "10.1.2.30");
    EXPECT_LT(now, 400); // the first reply ends the check within the first request's wait
    EXPECT_TRUE(w->Esegui_Ping);
    EXPECT_EQ(control<QLabel>(w.get(), "LPing")->text(), "Device Found!");
    EXPECT_TRUE(control<QLabel>(w.get(), "LPing")->styleSheet().contains("#008000"));

    // After a successful check, Next raises no prompt, switches to the option step and stores the
    // address in the settings.
    control<QPushButton>(w.get(), "Btn_Next")->click();
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(w->in_option_step());
    EXPECT_TRUE(control<QLabel>(w.get(), "L_Options")->isVisibleTo(w.get()));
    EXPECT_TRUE(control<QPushButton>(w.get(), "Btn_Update")->isVisibleTo(w.get()));
    for (QWidget* hidden : {control<QWidget>(w.get(), "E_IP1"), control<QWidget>(w.get(), "Btn_Ping"),
                            control<QWidget>(w.get(), "LPing"), control<QWidget>(w.get(), "Btn_Next"),
                            control<QWidget>(w.get(), "Btn_Cancel")})
        EXPECT_FALSE(hidden->isVisibleTo(w.get())) << hidden->objectName().toStdString();
    EXPECT_EQ(state.settings.LastIpAddress, "10.1.2.30");

    // The next showing starts again on the address step, with the check to do again.
    w->on_show();
    EXPECT_TRUE(address_step_shown(*w));
    EXPECT_FALSE(w->Esegui_Ping);
    EXPECT_TRUE(control<QLabel>(w.get(), "LPing")->text().isEmpty());
}

// The echo goes to the address read as the system reads numbers; that address, in plain decimal, is what
// the settings and the parameter file get, never the text as typed.
TEST_F(BootWindowTest, TheAddressIsStoredAndWrittenAsItWasChecked) {
    FakeEcho* echo;
    auto w = tcp_window(ctx, &echo);
    // Each spelling of the first octet must come out as 10. "010" is read as decimal ten, not
    // octal eight, and "0x0A" and "$0A" are read as hexadecimal ten; "02" becomes 2 in the same
    // way.
    for (const char* first : {"010", " 10", "+10", "0x0A", "$0A"}) {
        SCOPED_TRACE(first);
        // Each round starts again from the address step, so Next and Update run afresh for every
        // spelling.
        w->on_show();
        set_address(*w, {first, "1", "02", "3"});
        // Cleared so that front() is this round's request, not an earlier one.
        echo->hosts.clear();
        echo->answer = 24;
        run_check(*w);
        ASSERT_TRUE(w->Esegui_Ping);
        EXPECT_EQ(echo->hosts.front(), "10.1.2.3");
        control<QPushButton>(w.get(), "Btn_Next")->click();
        EXPECT_EQ(state.settings.LastIpAddress, "10.1.2.3");
        control<QPushButton>(w.get(), "Btn_Update")->click();
        // The file must equal what the generator produces with default options, the checked
        // address and the two directories, byte for byte.
        EXPECT_EQ(read_file(state.ProgramDir / "Ethernet_Update.xml"),
                  gw::update::ethernet_update_xml({}, "10.1.2.3", {state.MasterDir, state.ProjectDir}));
    }
    EXPECT_TRUE(prompts.shown.empty()) << prompts.texts().front();
}

TEST_F(BootWindowTest, SilentDeviceIsNotFoundAfterTenSecondsAndNextRefuses) {
    FakeEcho* echo;
    auto w = tcp_window(ctx, &echo);
    w->on_show();
    // answer is still nullopt, so the fake never replies and the check can end only by timing out.
    run_check(*w);
    EXPECT_GT(now, 10000);
    EXPECT_EQ(control<QLabel>(w.get(), "LPing")->text(), "Device Not Found!");
    EXPECT_TRUE(control<QLabel>(w.get(), "LPing")->styleSheet().contains("#FF0000"));
    EXPECT_FALSE(w->Esegui_Ping);
    control<QPushButton>(w.get(), "Btn_Next")->click();
    // Next refuses with an error prompt and leaves the window on the address step.
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{"Device not found in network"});
    EXPECT_TRUE(address_step_shown(*w));

    // A reply without data is not a device either.
    echo->answer = 0;
    run_check(*w);
    EXPECT_EQ(w->ping(), 2);
    EXPECT_EQ(control<QLabel>(w.get(), "LPing")->text(), "Device Not Found!");
}

TEST_F(BootWindowTest, EditingTheAddressAfterACheckAsksForANewOne) {
    FakeEcho* echo;
    auto w = tcp_window(ctx, &echo);
    w->on_show();
    echo->answer = 24;
    run_check(*w);
    ASSERT_TRUE(w->Esegui_Ping);
    // The "9" is appended to the last octet. Any edit after a check clears both the result and its
    // label, so the check must be run again.
    QTest::keyClicks(control<QLineEdit>(w.get(), "E_IP4"), "9");
    EXPECT_FALSE(w->Esegui_Ping);
    EXPECT_TRUE(control<QLabel>(w.get(), "LPing")->text().isEmpty());
    control<QPushButton>(w.get(), "Btn_Next")->click();
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{"Device not found in network"});
}

// The real echo client: an address it cannot use is refused before anything is sent, and loopback
// answers while the window keeps handling events.
TEST_F(BootWindowTest, RealEchoRefusesABadAddressAndFindsLoopback) {
    BootTcpWindow w(ctx);
    w.on_show();
    // 300 is out of range for an octet. The click returns with checking() already false and
    // nothing sent, and the label shows the error in red.
    set_address(w, {"300", "1", "2", "3"});
    control<QPushButton>(&w, "Btn_Ping")->click();
    EXPECT_FALSE(w.checking());
    EXPECT_EQ(control<QLabel>(&w, "LPing")->text(), "Error!!! Check the Ip Address");
    EXPECT_TRUE(control<QLabel>(&w, "LPing")->styleSheet().contains("#FF0000"));
    EXPECT_FALSE(w.Esegui_Ping);

    // Skips only when none of the three ICMP methods can be made on this machine; the bad-address
    // part above has run by then.
    if (!gw::make_icmp_echo(gw::IcmpMethod::Datagram) && !gw::make_icmp_echo(gw::IcmpMethod::Raw) &&
        !gw::make_icmp_echo(gw::IcmpMethod::PingProgram))
        GTEST_SKIP() << "this machine allows no ICMP echo requests";
    set_address(w, {"127", "0", "0", "1"});
    control<QPushButton>(&w, "Btn_Ping")->click();
    EXPECT_TRUE(w.checking()); // the check goes on in the event loop, not inside the click
    // qWaitFor keeps the event loop turning for up to 5000 ms while the real check runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.checking(); }, 5000));
    EXPECT_EQ(control<QLabel>(&w, "LPing")->text(), "Device Found!");
    EXPECT_TRUE(w.Esegui_Ping);
}

TEST_F(BootWindowTest, UpdateWritesTheParameterFileThenRunsTheUpdaterAndWaits) {
    FakeEcho* echo;
    // real_ctx, so the placed script really runs when Update is clicked.
    auto w = tcp_window(real_ctx, &echo);
    // The updater sits in the program directory, whose name holds a blank.
    const fs::path updater = state.ProgramDir / "Ethernet_Update.exe";
    place_updater(updater);
    w->on_show();
    set_address(*w, {"10", "1", "2", "30"});
    echo->answer = 24;
    run_check(*w);
    control<QPushButton>(w.get(), "Btn_Next")->click();
    // Unchecking this box makes the second of the four option flags false, as the expected file
    // below shows.
    control<QCheckBox>(w.get(), "CB_Read_Firm")->setChecked(false);
    control<QPushButton>(w.get(), "Btn_Update")->click();

    EXPECT_TRUE(prompts.shown.empty()) << prompts.texts().front();
    EXPECT_EQ(read_file(updater.string() + ".ran"), "0\ndone\n"); // no arguments, and the click waited for it
    EXPECT_EQ(read_file(state.ProgramDir / "Ethernet_Update.xml"),
              gw::update::ethernet_update_xml({true, false, true, true}, "10.1.2.30",
                                              {state.MasterDir, state.ProjectDir}));
    EXPECT_TRUE(w->in_option_step()); // the window stays for another try
}

// Bank files that changed since Update Device wrote them (a build killed while it replaced them) are not
// handed to the updater: the file at fault is named and nothing is started. Without the configuration
// box the parameter file names no bank file, and the firmware alone can go.
TEST_F(BootWindowTest, UpdateRefusesBankFilesThatDoNotFormOneSet) {
    FakeEcho* echo;
    auto w = tcp_window(ctx, &echo);
    // Entry 2482 is the prefix of the wrong-file message; setting it shows the error follows the
    // language table.
    state.LanguageTable.set(2482, "File sbagliato: ");
    w->on_show();
    echo->answer = 24;
    run_check(*w);
    control<QPushButton>(w.get(), "Btn_Next")->click();
    // bank3 is damaged after Next, so the set is checked when Update is clicked, not when Next is.
    write_file(bin() / "bank3.bin", "cut short by a kill");
    control<QPushButton>(w.get(), "Btn_Update")->click();
    EXPECT_EQ(prompts.errors(),
              std::vector<std::string>{"File sbagliato: " + (bin() / "bank3.bin").string()});
    EXPECT_TRUE(launcher.starts.empty());
    // The refusal comes before the parameter file is written, so no file is left behind.
    EXPECT_FALSE(fs::exists(state.ProgramDir / "Ethernet_Update.xml"));

    prompts.clear();
    // Without the configuration box the damaged bank3 is no longer needed, so the update starts
    // exactly once.
    control<QCheckBox>(w.get(), "CB_Conf")->setChecked(false);
    control<QPushButton>(w.get(), "Btn_Update")->click();
    EXPECT_TRUE(prompts.errors().empty());
    EXPECT_EQ(launcher.starts.size(), 1u);
}

TEST_F(BootWindowTest, AMissingEthernetUpdaterIsReportedByItsPath) {
    FakeEcho* echo;
    auto w = tcp_window(real_ctx, &echo);
    w->on_show();
    echo->answer = 24;
    run_check(*w);
    control<QPushButton>(w.get(), "Btn_Next")->click();
    control<QPushButton>(w.get(), "Btn_Update")->click();
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{"Cannot start \"" +
                                                         (state.ProgramDir / "Ethernet_Update.exe").string() +
                                                         "\": the program does not exist."});
    // The parameter file is written before the launch is tried, so it stays even though the
    // updater is missing.
    EXPECT_TRUE(fs::exists(state.ProgramDir / "Ethernet_Update.xml"));
}

TEST_F(BootWindowTest, AParameterFileThatCannotBeWrittenStopsTheUpdate) {
    FakeEcho* echo;
    auto w = tcp_window(ctx, &echo);
    // A directory that is not empty occupies the parameter file's path, so the write must fail.
    fs::create_directories(state.ProgramDir / "Ethernet_Update.xml" / "in the way");
    w->on_show();
    echo->answer = 24;
    run_check(*w);
    control<QPushButton>(w.get(), "Btn_Next")->click();
    control<QPushButton>(w.get(), "Btn_Update")->click();
    ASSERT_EQ(prompts.errors().size(), 1u);
    // Only the start of the message is fixed; the reason after the colon comes from the system.
    EXPECT_TRUE(prompts.errors()[0].starts_with("Cannot write \"" +
                                                (state.ProgramDir / "Ethernet_Update.xml").string() + "\": "))
        << prompts.errors()[0];
    EXPECT_TRUE(launcher.starts.empty());
}

struct SerialWindowTest : BootWindowTest {
    // Each entry pairs the name shown in the list with the device path handed to the updater.
    std::vector<gw::SerialPortName> ports{{"ttyS0", "/dev/ttyS0"}, {"ttyUSB0", "/dev/ttyUSB0"}};

    std::unique_ptr<BootSerialWindow> serial_window(gw::AppContext& c) {
        auto w = std::make_unique<BootSerialWindow>(c);
        // The source copies ports at every call, so a test can change ports and then click refresh
        // to see the new list.
        w->use_port_source([this] { return ports; });
        return w;
    }
    // Collects the shown names, not the device paths.
    std::vector<std::string> listed(const BootSerialWindow& w) const {
        std::vector<std::string> out;
        for (int i = 0; i < control<QComboBox>(&w, "CB_Com")->count(); ++i)
            out.push_back(control<QComboBox>(&w, "CB_Com")->itemText(i).toStdString());
        return out;
    }
};

TEST_F(SerialWindowTest, PortStepWithItsInstructionsAndTheRefreshableList) {
    auto w = serial_window(ctx);
    EXPECT_EQ(w->size(), QSize(350, 233));
    EXPECT_EQ(w->windowTitle(), "Update Device by Serial");
    EXPECT_EQ(control<QLabel>(w.get(), "L_SW_Desc")->text(), "Update Device Using the Serial Port");
    // The five instruction labels take language entries 75 to 79 in order.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(control<QLabel>(w.get(), ("L_Steps" + std::to_string(i + 1)).c_str())->text().toStdString(),
                  text(75 + i));
    EXPECT_EQ(control<QToolButton>(w.get(), "Btn_COM_List")->toolTip(), "Update COM Ports List");
    for (QCheckBox* b :
         {control<QCheckBox>(w.get(), "CB_Firmware"), control<QCheckBox>(w.get(), "CB_Read_Firm"),
          control<QCheckBox>(w.get(), "CB_Conf"), control<QCheckBox>(w.get(), "CB_Read_Conf")})
        EXPECT_TRUE(b->isChecked());

    w->on_show();
    EXPECT_FALSE(w->in_option_step());
    EXPECT_FALSE(control<QPushButton>(w.get(), "Btn_Update")->isVisibleTo(w.get()));
    EXPECT_EQ(listed(*w), (std::vector<std::string>{"ttyS0", "ttyUSB0"}));
    EXPECT_EQ(control<QComboBox>(w.get(), "CB_Com")->currentIndex(), 0);
    // The port list sits between the third and the fourth instruction.
    EXPECT_GT(control<QComboBox>(w.get(), "CB_Com")->y(), control<QLabel>(w.get(), "L_Steps4")->y());
    EXPECT_LT(control<QComboBox>(w.get(), "CB_Com")->y(), control<QLabel>(w.get(), "L_Steps5")->y());

    // After a port is added and a refresh runs, the list has three entries and the selection goes
    // back to index 0, even though index 1 was chosen.
    ports.push_back({"ttyACM0", "/dev/ttyACM0"});
    control<QComboBox>(w.get(), "CB_Com")->setCurrentIndex(1);
    control<QToolButton>(w.get(), "Btn_COM_List")->click();
    EXPECT_EQ(listed(*w), (std::vector<std::string>{"ttyS0", "ttyUSB0", "ttyACM0"}));
    EXPECT_EQ(control<QComboBox>(w.get(), "CB_Com")->currentIndex(), 0);
}

TEST_F(SerialWindowTest, NextRefusesWithoutAPort) {
    // With an empty source the list is empty, so Next must refuse.
    ports.clear();
    auto w = serial_window(ctx);
    w->on_show();
    control<QPushButton>(w.get(), "Btn_Next")->click();
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{"Error! Select the COM port to use for the Update"});
    EXPECT_FALSE(w->in_option_step());
    EXPECT_TRUE(control<QPushButton>(w.get(), "Btn_Next")->isVisibleTo(w.get()));
}

TEST_F(SerialWindowTest, UpdateRunsTheSerialUpdaterWithItsCommandLineAndWaits) {
    auto w = serial_window(real_ctx);
    const fs::path updater = state.ProgramDir / "Ser_4011_Update.exe";
    place_updater(updater);
    w->on_show();
    // Index 1 selects ttyUSB0, so the updater's first argument is its device path, /dev/ttyUSB0.
    control<QComboBox>(w.get(), "CB_Com")->setCurrentIndex(1);
    control<QPushButton>(w.get(), "Btn_Next")->click();
    EXPECT_TRUE(w->in_option_step());
    for (QWidget* hidden : {control<QWidget>(w.get(), "CB_Com"), control<QWidget>(w.get(), "Btn_COM_List"),
                            control<QWidget>(w.get(), "L_Steps1"), control<QWidget>(w.get(), "Btn_Next"),
                            control<QWidget>(w.get(), "Btn_Cancel")})
        EXPECT_FALSE(hidden->isVisibleTo(w.get())) << hidden->objectName().toStdString();
    // This makes the third flag "NO" among FW, FR, NO, PR. The seven arguments are the port, the
    // four flags, the master's .sim file and bank1.bin.
    control<QCheckBox>(w.get(), "CB_Conf")->setChecked(false);
    control<QPushButton>(w.get(), "Btn_Update")->click();

    EXPECT_TRUE(prompts.shown.empty()) << prompts.texts().front();
    // Each part arrives as one argument, the quoted paths whole with their blanks.
    EXPECT_EQ(read_file(updater.string() + ".ran"),
              "7\n/dev/ttyUSB0\nFW\nFR\nNO\nPR\n" + (state.MasterDir / "sim4011_Ser.sim").string() + "\n" +
                  (state.ProjectDir / "bin" / "bank1.bin").string() + "\ndone\n");
}

// A port name that would split into other arguments is refused with a message of the language in use that
// shows what is in the name; nothing is started.
TEST_F(SerialWindowTest, APortThatWouldSplitIsRefusedInTheLanguageInUse) {
    // The device path holds a newline. Next still accepts it, and the refusal comes at Update,
    // where the newline is shown as <U+000A> between entries 2480 and 2481.
    ports = {{"ttyUSB0", "/dev/tty\n--evil"}};
    state.LanguageTable.set(2480, "Impossibile avviare: ");
    state.LanguageTable.set(2481, " non passa.");
    auto w = serial_window(ctx);
    w->on_show();
    control<QPushButton>(w.get(), "Btn_Next")->click();
    control<QPushButton>(w.get(), "Btn_Update")->click();
    EXPECT_EQ(prompts.errors(),
              std::vector<std::string>{"Impossibile avviare: \"/dev/tty<U+000A>--evil\" non passa."});
    EXPECT_TRUE(launcher.starts.empty());
}

TEST_F(SerialWindowTest, UpdateRefusesABank2OfAnotherBuild) {
    // A build of BACnet type 1 writes no bank2.bin, which the assertion below confirms. A bank2
    // present at update time therefore comes from another build and must be refused.
    write_file(state.ParGenFile, "<Par_Gen><BACnet_Type>1</BACnet_Type></Par_Gen>");
    build_banks();
    ASSERT_FALSE(fs::exists(bin() / "bank2.bin"));
    auto w = serial_window(ctx);
    w->on_show();
    control<QPushButton>(w.get(), "Btn_Next")->click();
    write_file(bin() / "bank2.bin", "left by a build of another BACnet type");
    control<QPushButton>(w.get(), "Btn_Update")->click();
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{text(2482) + (bin() / "bank2.bin").string()});
    EXPECT_TRUE(launcher.starts.empty());
}

TEST_F(SerialWindowTest, AMissingSerialUpdaterIsReportedByItsPath) {
    auto w = serial_window(real_ctx);
    w->on_show();
    control<QPushButton>(w.get(), "Btn_Next")->click();
    control<QPushButton>(w.get(), "Btn_Update")->click();
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{"Cannot start \"" +
                                                         (state.ProgramDir / "Ser_4011_Update.exe").string() +
                                                         "\": the program does not exist."});
}

// Both windows are created once with the others, in the system's order, follow a change of language, and
// Update Device opens the one of the configuration's BACnet type.
TEST_F(BootWindowTest, CreatedInOrderFollowTheLanguageAndOpenedByUpdateDevice) {
    gw::MainWindow main(ctx, state.ProgramDir);
    state.open_project("Plant A");
    // The dialogs are created with main as parent, so their positions in main's children list show
    // the order of creation.
    const gw::Dialogs d = gw::create_dialogs(ctx, &main);
    main.attach(d);
    ASSERT_TRUE(dynamic_cast<BootTcpWindow*>(d.BootTCP));
    ASSERT_TRUE(dynamic_cast<BootSerialWindow*>(d.BootSer));
    const QObjectList children = main.children();
    // Gives an object's index among the children; an object that is not found gets the list's
    // size.
    auto at = [&](const QObject* o) {
        return std::find(children.begin(), children.end(), o) - children.begin();
    };
    EXPECT_LT(at(d.OpenConf), at(d.BootTCP));
    EXPECT_LT(at(d.BootTCP), at(d.ParGen));
    EXPECT_LT(at(d.BACnet_Eng_Unit), at(d.BootSer));
    EXPECT_LT(at(d.BootSer), at(d.BACnet_BDT));

    state.LanguageTable.set(57, "Aggiornamento via Ethernet");
    state.LanguageTable.set(73, "Aggiornamento via seriale");
    // The two titles come from language entries 57 and 73, which are read again on a change of
    // language.
    main.Change_Language();
    EXPECT_EQ(d.BootTCP->windowTitle(), "Aggiornamento via Ethernet");
    EXPECT_EQ(d.BootSer->windowTitle(), "Aggiornamento via seriale");

    // Only type "1" opens the serial window; "0" and "2" open the Ethernet one.
    for (const char* type : {"0", "1", "2"}) {
        write_file(state.ParGenFile,
                   std::string("<Par_Gen><BACnet_Type>") + type + "</BACnet_Type></Par_Gen>");
        QString opened;
        // The modal handler records which window opened and cancels it, so the click returns and
        // the next type can be tried.
        answer_modal([&] { control<QPushButton>(&main, "Btn_CreateBin")->click(); },
                     [&](QWidget* modal) {
                         opened = modal->objectName();
                         control<QPushButton>(modal, "Btn_Cancel")->click();
                     });
        EXPECT_EQ(opened, std::string(type) == "1" ? "TFBootSer" : "TFBootTCP") << type;
    }
}

} // namespace
