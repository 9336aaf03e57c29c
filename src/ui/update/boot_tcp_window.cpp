/*
 * Runs an update over Ethernet: the user types the converter's address in four octet fields,
 * checks it with an echo-based connection check, then chooses the write options. The check is
 * polled: Ping starts it and a 10 ms timer calls Ping_Step until it ends, so the dialog stays
 * responsive; the echo client and clock can be swapped in. Esegui_Ping, result_text_ and
 * checked_address_ hold the outcome; editing an octet, showing the window or a new check clears
 * the first two, and Next refuses until a check found the device. Update writes the updater's
 * parameter file with the checked address, then starts the updater.
 */
#include "ui/update/boot_tcp_window.hpp"

#include <chrono>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/common/product.hpp"
#include "core/update/device_address.hpp"
#include "core/update/ethernet_update_xml.hpp"
#include "platform/qt/icmp_echo.hpp"
#include "ui/kit/octet_dot_filter.hpp"

#include "ui/kit/window_kit.hpp"

namespace gw {

using namespace ui;
using Result = update::ConnectionCheck::Result;

namespace {

// Polling interval of a running connection check.
constexpr int StepTimerMs = 10;
constexpr int ButtonHeight = 26;

// Monotonic milliseconds, so a change of the wall clock cannot stretch or cut a check short.
std::int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

BootTcpWindow::BootTcpWindow(AppContext& ctx, QWidget* parent) : BootWindow(ctx, parent), now_ms_(steady_ms) {
    setObjectName(QStringLiteral("TFBootTCP"));

    // Address step.
    L_IP_Address = make<QLabel>(this, "L_IP_Address");
    place(L_IP_Address, 16, 80, 318, 16);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "E_IP" + std::to_string(i + 1);
        E_IP[i] = make<QLineEdit>(this, name.c_str());
        place(E_IP[i], 16 + i * 46, 100, 38, 21);
        E_IP[i]->setAlignment(Qt::AlignCenter);
        // Each field starts at 0, and any edit by the user drops the last check's result.
        E_IP[i]->setText(QStringLiteral("0"));
        connect(E_IP[i], &QLineEdit::textEdited, this, &BootTcpWindow::address_edited);
        if (i < 3) {
            L_Dot[i] = make<QLabel>(this, ("L_Dot" + std::to_string(i + 1)).c_str());
            L_Dot[i]->setText(QStringLiteral("."));
            L_Dot[i]->setAlignment(Qt::AlignCenter);
            place(L_Dot[i], 54 + i * 46, 104, 8, 16);
        }
    }
    // The filter is parented to the window, which owns and deletes it.
    new OctetDotFilter({E_IP[0], E_IP[1], E_IP[2], E_IP[3]}, this);
    L_Ping = make<QLabel>(this, "L_Ping");
    place(L_Ping, 16, 134, 318, 16);
    Btn_Ping = make<QPushButton>(this, "Btn_Ping");
    place(Btn_Ping, 16, 154, 80, ButtonHeight);
    LPing = make<QLabel>(this, "LPing");
    place(LPing, 106, 159, 228, 16);
    QFont bold = LPing->font();
    bold.setBold(true);
    LPing->setFont(bold);

    std::vector<QWidget*> first_step{L_IP_Address, L_Ping, Btn_Ping, LPing};
    first_step.insert(first_step.end(), E_IP.begin(), E_IP.end());
    first_step.insert(first_step.end(), L_Dot.begin(), L_Dot.end());
    build_option_step(std::move(first_step));
    Btn_Ping->setAutoDefault(false); // Enter in an octet field starts no check either

    Ping_Timer = new QTimer(this);
    Ping_Timer->setObjectName(QStringLiteral("Ping_Timer"));
    Ping_Timer->setInterval(StepTimerMs);
    connect(Ping_Timer, &QTimer::timeout, this, &BootTcpWindow::Ping_Step);

    connect(Btn_Ping, &QPushButton::clicked, this, &BootTcpWindow::LbButton1Click);
    connect(Btn_Next, &QPushButton::clicked, this, &BootTcpWindow::LbButton2Click);
    connect(Btn_Update, &QPushButton::clicked, this, &BootTcpWindow::LbButton4Click);

    show_step(false);
    Set_Lang();
}

BootTcpWindow::~BootTcpWindow() = default;

void BootTcpWindow::Set_Lang() {
    setWindowTitle(qs(text(msg::EthUpdateTitle)));
    set_subject(text(msg::EthUpdateTitle));
    set_label(L_IP_Address, text(msg::EthUpdateAddressLabel) + " " + std::string(product::ModelCode));
    set_label(L_Ping, text(msg::EthUpdateCheckLabel));
    Btn_Ping->setText(qs(text(msg::EthUpdatePing)));
    set_step_texts({.options = msg::EthUpdateOptions,
                    .firmware = msg::EthUpdateFirmware,
                    .read_firmware = msg::EthUpdateReadFirmware,
                    .configuration = msg::EthUpdateConfiguration,
                    .read_configuration = msg::EthUpdateReadConfiguration,
                    .cancel = msg::EthUpdateCancel,
                    .next = msg::EthUpdateNext,
                    .update = msg::EthUpdateExecute});
    // The result is translated again only when one is shown; 0 stands for none.
    if (result_text_) set_label(LPing, text(result_text_));
}

void BootTcpWindow::on_show() {
    stop_check();
    show_step(false);
    // The stored address fills the fields only when Valid_IP parses it; otherwise the fields keep
    // their text.
    if (auto octets = update::Valid_IP(ctx_.state.settings.LastIpAddress))
        for (int i = 0; i < 4; ++i)
            E_IP[i]->setText(qs((*octets)[i]));
    set_label(L_IP_Address, text(msg::EthUpdateAddressLabel) + " " + std::string(product::ModelCode));
    Esegui_Ping = false;
    result_text_ = 0;
    LPing->clear();
    E_IP[0]->setFocus();
}

update::OctetTexts BootTcpWindow::octets() const {
    update::OctetTexts o;
    for (int i = 0; i < 4; ++i)
        o[i] = ss(E_IP[i]->text());
    return o;
}

std::string BootTcpWindow::address() const {
    return update::join_octets(octets());
}

void BootTcpWindow::use_echo_client(std::unique_ptr<update::EchoClient> client) {
    // The check is dropped before the client because it was built over the old client; the next
    // Ping builds a new one.
    stop_check();
    check_.reset();
    echo_ = std::move(client);
}

void BootTcpWindow::use_clock(std::function<std::int64_t()> now_ms) {
    now_ms_ = std::move(now_ms);
}

void BootTcpWindow::LbButton1Click() {
    stop_check();
    Esegui_Ping = false;
    result_text_ = 0;
    LPing->clear();
    // The system echo client and the check are created at the first Ping and reused afterwards.
    if (!echo_) echo_ = make_icmp_echo();
    if (!check_) check_ = std::make_unique<update::ConnectionCheck>(*echo_);
    // What is checked is what the settings and the parameter file get: the address in plain decimal. An
    // address that is none goes to the echo client as typed, which refuses it.
    checked_address_ = update::checked_address(octets()).value_or(address());
    // The window stays responsive: the check advances on a timer instead of waiting here.
    if (check_->start(checked_address_, now_ms_()) == Result::Running)
        Ping_Timer->start();
    else
        show_result(check_->result());
}

void BootTcpWindow::Ping_Step() {
    // A check stopped elsewhere, as by an address edit or closing, ends the polling here.
    if (!checking()) {
        Ping_Timer->stop();
        return;
    }
    const Result r = check_->step(now_ms_());
    if (r == Result::Running) return;
    Ping_Timer->stop();
    show_result(r);
}

void BootTcpWindow::show_result(Result r) {
    // Only Found enables Next; NotFound shows its own text, and any other result asks to check the
    // address.
    Esegui_Ping = r == Result::Found;
    result_text_ = r == Result::Found      ? msg::EthUpdateDeviceFound
                   : r == Result::NotFound ? msg::EthUpdateDeviceNotFound
                                           : msg::EthUpdateCheckAddress;
    set_label(LPing, text(result_text_));
    LPing->setStyleSheet(r == Result::Found ? QStringLiteral("color: #008000;")
                                            : QStringLiteral("color: #FF0000;"));
}

void BootTcpWindow::stop_check() {
    Ping_Timer->stop();
    if (check_) check_->stop();
}

// A result speaks only for the address it was found with: editing the address asks for a new check.
void BootTcpWindow::address_edited() {
    stop_check();
    Esegui_Ping = false;
    result_text_ = 0;
    LPing->clear();
}

void BootTcpWindow::LbButton2Click() {
    if (!Esegui_Ping) {
        ctx_.prompts.error(text(msg::EthUpdateCheckFirst));
        return;
    }
    show_step(true);
    // The checked address is stored, not the typed one, so on_show proposes it next time.
    ctx_.state.settings.LastIpAddress = checked_address_;
}

Status BootTcpWindow::Compile_XML_Parameter_4011() {
    const AppState& st = ctx_.state;
    // The file names the address that was checked, not the current field texts.
    return update::write_ethernet_update_file(st.ProgramDir, options(), checked_address_,
                                              {st.MasterDir, st.ProjectDir});
}

void BootTcpWindow::LbButton4Click() {
    // Unlike the serial window, the bank check runs only when the configuration is to be written.
    if (options().Conf && !bank_set_sound(ctx_, ctx_.state.ProjectDir)) return;
    // An updater started without its parameter file would write whatever an earlier file named.
    if (!ctx_.prompts.report(Compile_XML_Parameter_4011())) return;
    ctx_.prompts.report(
        ctx_.launcher.start(ctx_.state.ProgramDir / update::EthernetUpdaterProgram, "", false));
}

void BootTcpWindow::done(int result) {
    // Stopping first keeps the timer from polling a check after the dialog closes.
    stop_check();
    GwDialog::done(result);
}

} // namespace gw
