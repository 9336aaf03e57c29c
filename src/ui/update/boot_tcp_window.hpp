#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/update/connection_check.hpp"
#include "core/update/device_address.hpp"
#include "ui/update/boot_window.hpp"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace gw {

// Update over Ethernet: the converter's address and a connection check, then the write options; Update
// writes the Ethernet updater's parameter file and runs the updater.
class BootTcpWindow final : public BootWindow {
    Q_OBJECT
public:
    explicit BootTcpWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~BootTcpWindow() override;

    void on_show() override;
    void Set_Lang() override;
    // Closing the window abandons a running check.
    void done(int result) override;

    void LbButton1Click(); // Ping: starts the connection check
    void LbButton2Click(); // Next: to the option step, once the converter answered
    void LbButton4Click(); // Update: parameter file, then the updater

    // Writes ProgramDir/Ethernet_Update.xml from the address and the boxes; the operating system's error
    // when it cannot.
    Status Compile_XML_Parameter_4011();

    // The echo client and the millisecond clock of the connection check. By default the system's ICMP
    // echo (opened at the first check) and the steady clock; tests give their own.
    void use_echo_client(std::unique_ptr<update::EchoClient> client);
    void use_clock(std::function<std::int64_t()> now_ms);

    // One step of a running check; the window's timer calls it every 10 ms.
    void Ping_Step();
    bool checking() const { return check_ && check_->running(); }
    int ping() const { return check_ ? check_->ping() : 0; }

    std::string address() const; // the four octet texts joined with "."
    // The address the last connection check sent to, in plain decimal; Next stores it and Update writes it.
    const std::string& checked_address() const { return checked_address_; }

    bool Esegui_Ping = false; // the last connection check found the converter

private:
    QLabel* L_IP_Address;
    std::array<QLineEdit*, 4> E_IP; // E_IP1 .. E_IP4
    std::array<QLabel*, 3> L_Dot;
    QLabel* L_Ping;
    QPushButton* Btn_Ping;
    QLabel* LPing;
    QTimer* Ping_Timer;

    void show_result(update::ConnectionCheck::Result result);
    void stop_check();
    void address_edited();
    update::OctetTexts octets() const;

    std::unique_ptr<update::EchoClient> echo_;
    std::unique_ptr<update::ConnectionCheck> check_;
    std::function<std::int64_t()> now_ms_;
    int result_text_ = 0; // LanguageTable index shown in LPing, 0 for none
    std::string checked_address_;
};

} // namespace gw
