/*
 * Serial update window: a first step where the user picks a serial port, then a step of four write
 * options. Its Update button starts the serial updater with a command line built from the chosen
 * port, the options and the master and project folders. Ports come from a replaceable source,
 * EnumPorts unless use_port_source sets another. update_ComPort keeps the fetched list in ports_
 * in step with the combo box items, so an index picks the port's path. show_step toggles the two
 * sets of controls and records the current step, and Set_Lang fills every text from the language
 * table.
 */
#include "update/boot_ser_window.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "update/serial_command_line.hpp"

#include "ui/window_kit.hpp"

namespace gw {

using namespace ui;

namespace {

constexpr int ClientWidth = 350;
constexpr int ClientHeight = 233;
constexpr int ButtonTop = 198;
constexpr int ButtonHeight = 26;

// Each box starts checked, so all four options are on until the user clears one.
QCheckBox* option_box(QWidget* parent, const char* name, int top) {
    QCheckBox* b = make<QCheckBox>(parent, name);
    place(b, 40, top, 290, 18);
    b->setChecked(true);
    return b;
}

} // namespace

// Ports are listed by EnumPorts until use_port_source installs another source.
TFBootSer::TFBootSer(AppContext& ctx, QWidget* parent) : GwDialog(ctx, parent), port_source_(EnumPorts) {
    setObjectName(QStringLiteral("TFBootSer"));
    make_titled_window(ClientWidth, ClientHeight);

    // Port step: the instructions down the left, the port list between the third and the fourth.
    constexpr int StepTops[5] = {78, 98, 116, 134, 180};
    // The first instruction line sits at x 16 and the other four are indented to 24; the fifth, at
    // 180, stands below the port list at 154.
    for (int i = 0; i < 5; ++i) {
        L_Steps[i] = make<QLabel>(this, ("L_Steps" + std::to_string(i + 1)).c_str());
        place(L_Steps[i], i == 0 ? 16 : 24, StepTops[i], 310, 16);
    }
    CB_Com = make<QComboBox>(this, "CB_Com");
    place(CB_Com, 40, 154, 130, 22);
    Btn_COM_List = make<QToolButton>(this, "Btn_COM_List");
    place(Btn_COM_List, 174, 154, 22, 22);
    Btn_COM_List->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    // Option step.
    L_Options = make<QLabel>(this, "L_Options");
    place(L_Options, 16, 80, 318, 16);
    CB_Firmware = option_box(this, "CB_Firmware", 102);
    CB_Read_Firm = option_box(this, "CB_Read_Firm", 124);
    CB_Conf = option_box(this, "CB_Conf", 146);
    CB_Read_Conf = option_box(this, "CB_Read_Conf", 168);

    Btn_Cancel = make<QPushButton>(this, "Btn_Cancel");
    place(Btn_Cancel, 168, ButtonTop, 80, ButtonHeight);
    Btn_Next = make<QPushButton>(this, "Btn_Next");
    place(Btn_Next, 254, ButtonTop, 80, ButtonHeight);
    Btn_Update = make<QPushButton>(this, "Btn_Update");
    place(Btn_Update, 174, ButtonTop, 160, ButtonHeight);
    // With auto-default off, Enter in the port list neither closes the window nor starts an
    // update.
    for (QPushButton* b : {Btn_Cancel, Btn_Next, Btn_Update})
        b->setAutoDefault(false);

    connect(Btn_COM_List, &QToolButton::clicked, this, &TFBootSer::Btn_COM_ListClick);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootSer::Btn_NextClick);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootSer::Btn_UpdateClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The window opens on the port step.
    show_step(false);
    Set_Lang();
}

void TFBootSer::Set_Lang() {
    setWindowTitle(qs(text(73)));
    set_subject(text(74));
    // The five instruction lines take consecutive table indexes 75 to 79, so their order in
    // L_Steps follows the table.
    for (int i = 0; i < 5; ++i)
        set_label(L_Steps[i], text(75 + i));
    Btn_COM_List->setToolTip(qs(text(80)));
    set_label(L_Options, text(81));
    CB_Firmware->setText(qs(text(82)));
    CB_Read_Firm->setText(qs(text(83)));
    CB_Conf->setText(qs(text(84)));
    CB_Read_Conf->setText(qs(text(85)));
    Btn_Cancel->setText(qs(text(86)));
    Btn_Next->setText(qs(text(87)));
    Btn_Update->setText(qs(text(88)));
}

// The source is called on every refresh rather than once.
void TFBootSer::use_port_source(std::function<std::vector<SerialPortName>()> source) {
    port_source_ = std::move(source);
}

// Each showing fetches the ports afresh and returns to the port step, so a window reopened after
// Next starts again at the first step.
void TFBootSer::FormShow() {
    update_ComPort();
    show_step(false);
}

void TFBootSer::update_ComPort() {
    // ports_ keeps the full entries so Btn_UpdateClick can map the combo index back to a path; the
    // combo shows only names.
    ports_ = port_source_();
    CB_Com->clear();
    for (const SerialPortName& p : ports_)
        CB_Com->addItem(qs(p.name));
    // With no ports the list stays empty and has no text, so Next then refuses to go on.
    if (!ports_.empty()) CB_Com->setCurrentIndex(0);
}

void TFBootSer::show_step(bool options) {
    option_step_ = options;
    for (QLabel* l : L_Steps)
        l->setVisible(!options);
    for (QWidget* w : {static_cast<QWidget*>(CB_Com), static_cast<QWidget*>(Btn_COM_List),
                       static_cast<QWidget*>(Btn_Cancel), static_cast<QWidget*>(Btn_Next)})
        w->setVisible(!options);
    for (QWidget* w : {static_cast<QWidget*>(L_Options), static_cast<QWidget*>(CB_Firmware),
                       static_cast<QWidget*>(CB_Read_Firm), static_cast<QWidget*>(CB_Conf),
                       static_cast<QWidget*>(CB_Read_Conf), static_cast<QWidget*>(Btn_Update)})
        w->setVisible(options);
}

// The values are given in the order firmware, read firmware, configuration, read configuration,
// which must match the field order of update::UpdateOptions.
update::UpdateOptions TFBootSer::options() const {
    return {CB_Firmware->isChecked(), CB_Read_Firm->isChecked(), CB_Conf->isChecked(),
            CB_Read_Conf->isChecked()};
}

void TFBootSer::Btn_NextClick() {
    // An empty text means no port is listed or selected; the error uses language text 89 and the
    // window stays on the port step.
    if (CB_Com->currentText().isEmpty()) {
        ctx_.prompts.error(text(89));
        return;
    }
    show_step(true);
}

void TFBootSer::Btn_UpdateClick() {
    const int i = CB_Com->currentIndex();
    // An index outside ports_ ends the click without a message.
    if (i < 0 || i >= int(ports_.size())) return;
    const AppState& st = ctx_.state;
    const update::SerialCommandLine line =
        update::serial_command_line(ports_[std::size_t(i)].path, options(), {st.MasterDir, st.ProjectDir});
    // serial_command_line refuses a value it cannot pass; the refused text is quoted in the error
    // and nothing is started.
    if (!line.ok()) {
        ctx_.prompts.error("Cannot start the serial updater: \"" + line.refused +
                           "\" cannot be passed on its command line.");
        return;
    }
    // The updater is started from the program folder; a returned error text is shown as is, and
    // the window stays open either way.
    if (auto err = ctx_.launcher.start(st.ProgramDir / update::SerialUpdaterProgram, line.text, false))
        ctx_.prompts.error(*err);
}

} // namespace gw
