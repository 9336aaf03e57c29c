#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/qt/serial_ports.hpp"
#include "ui/update/boot_window.hpp"

class QComboBox;
class QLabel;
class QToolButton;

namespace gw {

// Update over a serial port: the steps that put the converter into boot mode with the choice of port,
// then the write options; Update runs the serial updater with a command line naming the port, the
// options and the files.
class BootSerialWindow final : public BootWindow {
    Q_OBJECT
public:
    explicit BootSerialWindow(AppContext& ctx, QWidget* parent = nullptr);

    void on_show() override;
    void Set_Lang() override;

    // Lists the ports again and selects the first.
    void update_com_ports();
    void com_list_clicked() { update_com_ports(); }
    void next_clicked();
    void update_clicked();

    // Where the ports come from: the system's by default; tests give their own.
    void use_port_source(std::function<std::vector<SerialPortName>()> source);

private:
    std::array<QLabel*, 5> L_Steps; // L_Steps1 .. L_Steps5
    QComboBox* CB_Com;
    QToolButton* Btn_COM_List;

    std::function<std::vector<SerialPortName>()> port_source_;
    std::vector<SerialPortName> ports_; // as listed in CB_Com
};

} // namespace gw
