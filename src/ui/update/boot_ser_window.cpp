/*
 * Runs an update over a serial port in two steps. The constructor places five instruction labels
 * and the port list with its refresh button and hands them to the base window as the first step;
 * on_show lists the ports again and returns to that step. Next moves to the option step once a
 * port is chosen, and Update turns the chosen port's path, the options and the project folders
 * into the serial updater's command line and starts it. ports_ is kept in the same order as the
 * combo box, so a combo index selects its entry.
 */
#include "ui/update/boot_ser_window.hpp"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "core/update/serial_command_line.hpp"

#include "ui/kit/window_kit.hpp"

namespace gw {

using namespace ui;

// The system's port enumeration is the default source; use_port_source replaces it.
BootSerialWindow::BootSerialWindow(AppContext& ctx, QWidget* parent)
    : BootWindow(ctx, parent), port_source_(EnumPorts) {
    setObjectName(QStringLiteral("TFBootSer"));

    // Port step: the instructions down the left, the port list between the third and the fourth.
    constexpr int StepTops[5] = {78, 98, 116, 134, 180};
    // The first label is the heading at x 16, the others are indented to 24; the combo box at y
    // 154 sits between the fourth label (134) and the fifth (180).
    for (int i = 0; i < 5; ++i) {
        L_Steps[i] = make<QLabel>(this, ("L_Steps" + std::to_string(i + 1)).c_str());
        place(L_Steps[i], i == 0 ? 16 : 24, StepTops[i], 310, 16);
    }
    CB_Com = make<QComboBox>(this, "CB_Com");
    place(CB_Com, 40, 154, 130, 22);
    Btn_COM_List = make<QToolButton>(this, "Btn_COM_List");
    place(Btn_COM_List, 174, 154, 22, 22);
    Btn_COM_List->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    std::vector<QWidget*> first_step(L_Steps.begin(), L_Steps.end());
    first_step.push_back(CB_Com);
    first_step.push_back(Btn_COM_List);
    build_option_step(std::move(first_step));

    connect(Btn_COM_List, &QToolButton::clicked, this, &BootSerialWindow::com_list_clicked);
    connect(Btn_Next, &QPushButton::clicked, this, &BootSerialWindow::next_clicked);
    connect(Btn_Update, &QPushButton::clicked, this, &BootSerialWindow::update_clicked);

    show_step(false);
    Set_Lang();
}

void BootSerialWindow::Set_Lang() {
    setWindowTitle(qs(text(msg::SerUpdateTitle)));
    set_subject(text(msg::SerUpdateSubject));
    // Five texts, one per label, in the order of L_Steps.
    constexpr int steps[] = {msg::SerUpdateStepsIntro, msg::SerUpdateStepTurnOff, msg::SerUpdateStepBootMode,
                             msg::SerUpdateStepSelectPort, msg::SerUpdateStepTurnOn};
    for (std::size_t i = 0; i < L_Steps.size(); ++i)
        set_label(L_Steps[i], text(steps[i]));
    Btn_COM_List->setToolTip(qs(text(msg::SerUpdateListPorts)));
    set_step_texts({.options = msg::SerUpdateOptions,
                    .firmware = msg::SerUpdateFirmware,
                    .read_firmware = msg::SerUpdateReadFirmware,
                    .configuration = msg::SerUpdateConfiguration,
                    .read_configuration = msg::SerUpdateReadConfiguration,
                    .cancel = msg::SerUpdateCancel,
                    .next = msg::SerUpdateNext,
                    .update = msg::SerUpdateExecute});
}

void BootSerialWindow::use_port_source(std::function<std::vector<SerialPortName>()> source) {
    port_source_ = std::move(source);
}

void BootSerialWindow::on_show() {
    update_com_ports();
    show_step(false);
}

void BootSerialWindow::update_com_ports() {
    // The list is taken anew on each call; an empty list leaves the box with no selection.
    ports_ = port_source_();
    CB_Com->clear();
    for (const SerialPortName& p : ports_)
        CB_Com->addItem(qs(p.name));
    if (!ports_.empty()) CB_Com->setCurrentIndex(0);
}

void BootSerialWindow::next_clicked() {
    // Next needs a port name; an empty box means no port was listed.
    if (CB_Com->currentText().isEmpty()) {
        ctx_.prompts.error(text(msg::SerUpdateNoPort));
        return;
    }
    show_step(true);
}

void BootSerialWindow::update_clicked() {
    const int i = CB_Com->currentIndex();
    // No selection, or an index outside the listed ports, does nothing.
    if (i < 0 || i >= int(ports_.size())) return;
    const AppState& st = ctx_.state;
    const update::SerialCommandLine line =
        update::serial_command_line(ports_[std::size_t(i)].path, options(), {st.MasterDir, st.ProjectDir});
    // A refused command line is shown with the refused part quoted, and nothing is started.
    if (!line.ok()) {
        ctx_.prompts.error(text(msg::SerialUpdaterRefusedStart) + "\"" + update::visible_text(line.refused) +
                           "\"" + text(msg::SerialUpdaterRefusedEnd));
        return;
    }
    // bank1.bin is on the command line whatever the boxes say.
    if (!bank_set_sound(ctx_, st.ProjectDir)) return;
    // The launcher's result goes to the prompts, so a failed start is reported.
    ctx_.prompts.report(ctx_.launcher.start(st.ProgramDir / update::SerialUpdaterProgram, line.text, false));
}

} // namespace gw
