/*
 * Runs a meter scan from a dialog with three views: options, scanning and finished. The
 * constructor builds all three panels and a ScanThread whose task calls line_scan_.run_once().
 * on_show starts that thread, reads the converter address and line settings from the ParGen file,
 * and shows the options. Start builds a request from the fields, and listeners post progress back
 * to the window tagged with a scan number. A one-second timer refreshes the status until the scan
 * ends, then shows the tree of found slaves or the failure. Closing aborts any scan and pauses the
 * thread once the engine is idle, polling every 50 ms until it is.
 */
#include "ui/scan/scan_decode_window.hpp"

#include <chrono>
#include <string>
#include <thread>
#include <variant>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include "core/comm/pargen_document.hpp"
#include "core/common/paths.hpp"
#include "core/common/xml_document.hpp"
#include "core/scan/capture_files.hpp"
#include "core/scan/device_list.hpp"
#include "core/scan/line_settings.hpp"
#include "core/scan/off_rate_meters.hpp"
#include "core/scan/scan_request.hpp"
#include "core/scan/scan_save.hpp"
#include "core/scan/shared_numbers.hpp"
#include "ui/kit/octet_dot_filter.hpp"
#include "ui/kit/window_kit.hpp"
#include "ui/scan/device_list_view.hpp"
#include "ui/scan/scan_result_model.hpp"

namespace gw {

using namespace ui;

namespace {

constexpr int ClientWidth = 922;
constexpr int ClientHeight = 523;
constexpr int BottomHeight = 40;
// The height between the title panel and the bottom button bar, shared by the options and result
// panels.
constexpr int AreaHeight = ClientHeight - TitlePanelHeight - BottomHeight;

constexpr int FieldHeight = 21;
constexpr int BoxHeight = 17;
constexpr int ListLeft = 176;
constexpr int WideList = 258; // as wide as the four octet fields
constexpr int NarrowList = 126;
constexpr int SmallField = 60;

constexpr int ButtonWidth = 145;
constexpr int ButtonHeight = 28;
constexpr int FirstButton = 16;
constexpr int SecondButton = 169;
constexpr int ButtonTop = 6;

constexpr int SharedListHeight = 80; // the device list under the result, for meters sharing a number

// While a scan runs, the status line is refreshed once a second.
constexpr int InScanIntervalMs = 1000;
// On close, the window waits at most this long for an aborted scan to stop; after that the idle
// watch takes over.
constexpr int CloseWaitMs = 100;
// At exit a scan in progress gets this long to leave the converter's analyzer mode.
constexpr int ExitWaitMs = 3500;

QLabel* label_at(QWidget* parent, const char* name, int left, int top) {
    QLabel* l = make<QLabel>(parent, name);
    l->move(left, top);
    return l;
}

QLabel* heading_at(QWidget* parent, const char* name, int left, int top) {
    QLabel* l = make<QLabel>(parent, name);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    l->move(left, top);
    return l;
}

QComboBox* list_at(QWidget* parent, const char* name, int left, int top, int width,
                   std::initializer_list<const char*> items = {}) {
    QComboBox* c = make<QComboBox>(parent, name);
    place(c, left, top, width, FieldHeight);
    for (const char* item : items)
        c->addItem(QString::fromLatin1(item));
    return c;
}

QLineEdit* field_at(QWidget* parent, const char* name, int left, int top, const char* text = "") {
    QLineEdit* e = make<QLineEdit>(parent, name);
    place(e, left, top, SmallField, FieldHeight);
    e->setText(QString::fromLatin1(text));
    return e;
}

QCheckBox* box_at(QWidget* parent, const char* name, int left, int top, int width) {
    QCheckBox* b = make<QCheckBox>(parent, name);
    place(b, left, top, width, BoxHeight);
    return b;
}

// Texts replace items by position, so the list must already hold at least as many items as there
// are texts. The constructor adds empty placeholders for this.
void set_items(QComboBox* list, std::initializer_list<std::string> texts) {
    int i = 0;
    for (const std::string& t : texts)
        list->setItemText(i++, qs(t));
}

// The baud box's last choice scans every common rate.
constexpr int AllBaudsItem = 8;

// Polls every 10 ms until the engine stops scanning or the time runs out. It blocks the calling
// thread for up to ms.
void wait_while_scanning(const scan::MultiRateScan& engine, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (engine.scanning() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

// engine_ is given slaves_, recorder_ and clock_, and line_scan_ is given engine_ and slaves_. The
// order in which the members are declared in the class decides their construction order.
ScanDecodeWindow::ScanDecodeWindow(AppContext& ctx, QWidget* parent)
    : GwDialog(ctx, parent), engine_(slaves_, recorder_, clock_), line_scan_(engine_, slaves_) {
    setObjectName(QStringLiteral("TFScanDecode"));
    make_titled_window(ClientWidth, ClientHeight);

    build_options();
    build_result();
    build_buttons();

    // T_InScan drives scan_timer_fired while scanning. idle_watch_ calls pause_when_idle every 50
    // ms after a close, until the engine is idle.
    T_InScan = new QTimer(this);
    T_InScan->setObjectName(QStringLiteral("T_InScan"));
    T_InScan->setInterval(InScanIntervalMs);
    connect(T_InScan, &QTimer::timeout, this, &ScanDecodeWindow::scan_timer_fired);
    idle_watch_ = new QTimer(this);
    idle_watch_->setInterval(50);
    connect(idle_watch_, &QTimer::timeout, this, &ScanDecodeWindow::pause_when_idle);

    // The engine's thread, kept for the life of the window; it waits paused until the window shows.
    thread_ = std::make_unique<scan::ScanThread>([this] { line_scan_.run_once(); });

    Set_Lang();
    set_view(View::Options);
}

ScanDecodeWindow::~ScanDecodeWindow() {
    T_InScan->stop();
    idle_watch_->stop();
    // The thread may have been paused by a close, so it is set running again. This lets the
    // aborted scan leave the converter's analyzer mode within ExitWaitMs.
    if (line_scan_.scanning()) {
        line_scan_.abort();
        thread_->set_running(true);
        wait_while_scanning(line_scan_, ExitWaitMs);
    }
    // The thread is released in the destructor's body, while line_scan_, which its task calls,
    // still exists.
    thread_.reset();
}

void ScanDecodeWindow::build_options() {
    P_Options = make<QWidget>(this, "P_Options");
    P_Options->setGeometry(0, TitlePanelHeight, ClientWidth, AreaHeight);
    QWidget* p = P_Options;

    L_ScanBy = label_at(p, "L_ScanBy", 16, 11);
    CB_ScanBy = list_at(p, "CB_ScanBy", ListLeft, 8, WideList, {"", ""});
    CB_ScanBy->setCurrentIndex(0);

    L_HardwareType = label_at(p, "L_HardwareType", 16, 43);
    CB_HardwareType = list_at(p, "CB_HardwareType", ListLeft, 40, WideList, {"", ""});

    L_IP = label_at(p, "L_IP", 32, 67);
    // The left edges of the four octet fields. Each dot label sits 61 pixels to the right of one
    // of the first three fields, just past its 60-pixel width.
    static constexpr std::array<int, 4> octet_left{176, 242, 308, 374};
    static constexpr std::array<const char*, 4> octet_default{"192", "168", "2", "205"};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "E_IP" + std::to_string(i + 1);
        E_IP[i] = field_at(p, name.c_str(), octet_left[i], 64, octet_default[i]);
        if (i < 3) {
            QLabel* dot = label_at(p, ("L_Dot" + std::to_string(i + 1)).c_str(), octet_left[i] + 61, 67);
            dot->setText(QStringLiteral("."));
        }
    }
    new OctetDotFilter({E_IP[0], E_IP[1], E_IP[2], E_IP[3]}, this);

    L_MBus_ParGen = heading_at(p, "L_MBus_ParGen", 16, 99);
    L_MBus_Baud = label_at(p, "L_MBus_Baud", 32, 123);
    CB_MBus_Baud = list_at(p, "CB_MBus_Baud", ListLeft, 120, NarrowList,
                           {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", ""});
    // The line's settings until the configuration gives its own.
    const scan::LineSettings line;
    // If the default rate is not among the listed items, findText gives -1, and the box is left
    // with no selection.
    CB_MBus_Baud->setCurrentIndex(CB_MBus_Baud->findText(QString::number(line.baud)));
    L_MBus_Parity = label_at(p, "L_MBus_Parity", 32, 147);
    CB_MBus_Parity = list_at(p, "CB_MBus_Parity", ListLeft, 144, NarrowList, {"NONE", "EVEN", "ODD"});
    CB_MBus_Parity->setCurrentIndex(scan::list_position(line.parity));

    L_Option_Scan = heading_at(p, "L_Option_Scan", 16, 179);
    CB_Opt_App_Reset = box_at(p, "CB_Opt_App_Reset", 32, 203, 270);
    E_Opt_App_Reset_Byte = field_at(p, "E_Opt_App_Reset_Byte", 308, 200);
    new OctetDotFilter({E_Opt_App_Reset_Byte}, this); // the byte takes no "."
    CB_Opt_SND_NKE = box_at(p, "CB_Opt_SND_NKE", 32, 227, 270);
    L_Opt_Cut_After = label_at(p, "L_Opt_Cut_After", 32, 251);
    E_Opt_Cut_After = field_at(p, "E_Opt_Cut_After", ListLeft, 248, "3");
    CB_Opt_Use_Fix_C_Field = box_at(p, "CB_Opt_Use_Fix_C_Field", 32, 275, 140);
    // Item 0 is 0x5X and item 1 is 0x7X; scan_fields turns the choice into 0 or 1.
    CB_Opt_Use_Fix_C_Field_Value =
        list_at(p, "CB_Opt_Use_Fix_C_Field_Value", ListLeft, 272, SmallField + 6, {"0x5X", "0x7X"});
    CB_Opt_Use_Fix_C_Field_Value->setCurrentIndex(0);
    CB_Opt_Check_BCD_to_Int = box_at(p, "CB_Opt_Check_BCD_to_Int", 32, 299, 420);
    CB_Opt_Enable_Remote_Scan = box_at(p, "CB_Opt_Enable_Remote_Scan", 32, 323, 420);
    L_Opt_Extra_Timeout = label_at(p, "L_Opt_Extra_Timeout", 32, 350);
    E_Opt_Extra_Timeout = field_at(p, "E_Opt_Extra_Timeout", ListLeft, 347);
    L_Opt_Pace = label_at(p, "L_Opt_Pace", 32, 374);
    E_Opt_Pace = field_at(p, "E_Opt_Pace", ListLeft, 371);
}

void ScanDecodeWindow::build_result() {
    P_Result = make<QWidget>(this, "P_Result");
    P_Result->setGeometry(0, TitlePanelHeight, ClientWidth, AreaHeight);
    QWidget* p = P_Result;

    L_ScanProgress = heading_at(p, "L_ScanProgress", 16, 8);
    L_Num_Slave = heading_at(p, "L_Num_Slave", ListLeft, 8);
    L_AvailableDevice = label_at(p, "L_AvailableDevice", 16, 32);

    LB_AvailableDevice = make<DeviceListView>(p, "LB_AvailableDevice");
    // The device list and the result tree share the area below the headings. set_view shows one or
    // the other, and show_result can put both on screen.
    LB_AvailableDevice->setGeometry(16, 50, ClientWidth - 32, AreaHeight - 80);
    L_ScanStatus = label_at(p, "L_ScanStatus", 16, AreaHeight - 24);
    L_ScanStatus->resize(ClientWidth - 32, FieldHeight);

    model_ = new ScanResultModel(this);
    QStyle* s = style();
    model_->set_images({s->standardIcon(QStyle::SP_ComputerIcon), s->standardIcon(QStyle::SP_FileIcon),
                        s->standardIcon(QStyle::SP_FileDialogInfoView)});
    TV_ScanResult = make<QTreeView>(p, "TV_ScanResult");
    TV_ScanResult->setGeometry(16, 32, ClientWidth - 32, AreaHeight - 40);
    TV_ScanResult->setHeaderHidden(true);
    TV_ScanResult->setUniformRowHeights(true); // rows are laid out without asking each for its size
    TV_ScanResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_ScanResult->setSelectionMode(QAbstractItemView::SingleSelection);
    TV_ScanResult->setModel(model_);
}

void ScanDecodeWindow::build_buttons() {
    P_Bottom = make<QWidget>(this, "P_Bottom");
    P_Bottom->setGeometry(0, ClientHeight - BottomHeight, ClientWidth, BottomHeight);
    auto button = [this](const char* name, int left) {
        QPushButton* b = make<QPushButton>(P_Bottom, name);
        b->setGeometry(left, ButtonTop, ButtonWidth, ButtonHeight);
        b->setAutoDefault(false); // Enter in a field starts nothing
        return b;
    };
    // Buttons of different views share slots: Start, Stop and New use the first slot, and Abort
    // and Save use the second. set_view shows only the buttons of the current view.
    Btn_StartScan = button("Btn_StartScan", FirstButton);
    Btn_StopScan = button("Btn_StopScan", FirstButton);
    Btn_AbortScan = button("Btn_AbortScan", SecondButton);
    Btn_NewScan = button("Btn_NewScan", FirstButton);
    Btn_SaveConf = button("Btn_SaveConf", SecondButton);
    Btn_SaveConfManual = button("Btn_SaveConfManual", SecondButton + ButtonWidth + 6);
    // set_view never touches this button, so it stays hidden in every view.
    Btn_SaveConfManual->hide(); // saving by node address is not offered here
    Btn_SaveCapture = button("Btn_SaveCapture", SecondButton + ButtonWidth + 6);

    connect(Btn_StartScan, &QPushButton::clicked, this, &ScanDecodeWindow::start_scan_clicked);
    connect(Btn_StopScan, &QPushButton::clicked, this, &ScanDecodeWindow::stop_scan_clicked);
    connect(Btn_AbortScan, &QPushButton::clicked, this, &ScanDecodeWindow::abort_scan_clicked);
    connect(Btn_NewScan, &QPushButton::clicked, this, &ScanDecodeWindow::new_scan_clicked);
    connect(Btn_SaveConf, &QPushButton::clicked, this, &ScanDecodeWindow::save_configuration_clicked);
    connect(Btn_SaveCapture, &QPushButton::clicked, this, &ScanDecodeWindow::save_capture_clicked);
}

void ScanDecodeWindow::Set_Lang() {
    setWindowTitle(qs(text(msg::ScanTitle)));
    set_label(L_SW_Code, text(msg::ScanCode));
    L_SW_Code->adjustSize();
    set_subject(text(msg::ScanSubject));

    set_label(L_ScanBy, text(msg::ScanBy));
    set_items(CB_ScanBy, {text(msg::ScanByPrimary), text(msg::ScanBySecondary)});
    set_label(L_HardwareType, text(msg::ScanHardwareType));
    set_items(CB_HardwareType, {text(msg::ScanHardwareEthernet), text(msg::ScanHardwareSerial)});
    set_label(L_IP, text(msg::ScanIpAddress));
    set_label(L_MBus_ParGen, text(msg::ScanLineParameters));
    set_label(L_MBus_Baud, text(msg::ScanBaudrate));
    set_label(L_MBus_Parity, text(msg::ScanParity));
    set_label(L_Option_Scan, text(msg::ScanOptions));
    CB_Opt_App_Reset->setText(qs(text(msg::ScanSendAppReset)));
    CB_Opt_SND_NKE->setText(qs(text(msg::ScanSendSndNke)));
    set_label(L_Opt_Cut_After, text(msg::ScanCutAfter));
    CB_Opt_Use_Fix_C_Field->setText(qs(text(msg::ScanUseFixedCField)));
    CB_Opt_Check_BCD_to_Int->setText(qs(text(msg::ScanCheckBcd)));
    CB_Opt_Enable_Remote_Scan->setText(qs(text(msg::ScanRemote)));
    // This item's text depends on the language, so scan_fields recognises it by its index,
    // AllBaudsItem, rather than by its text.
    CB_MBus_Baud->setItemText(AllBaudsItem, qs(text(msg::ScanAllBauds)));
    set_label(L_Opt_Extra_Timeout, text(msg::ScanExtraTimeoutLabel));
    set_label(L_Opt_Pace, text(msg::ScanPaceLabel));

    // Set_Lang can run in any view, so the progress heading follows view_.
    set_label(L_ScanProgress, text(view_ == View::Finished ? msg::ScanSlaveCount : msg::ScanInProgress));
    set_label(L_AvailableDevice, text(msg::ScanDeviceList));
    Btn_StartScan->setText(qs(text(msg::ScanStart)));
    Btn_StopScan->setText(qs(text(msg::ScanStop)));
    Btn_AbortScan->setText(qs(text(msg::ScanAbort)));
    Btn_NewScan->setText(qs(text(msg::ScanNew)));
    Btn_SaveConf->setText(qs(text(msg::ScanSave)));
    Btn_SaveConfManual->setText(qs(text(msg::ScanSaveNodeAddresses)));
    Btn_SaveCapture->setText(qs(text(msg::ScanSaveCapture)));
    Btn_SaveCapture->setToolTip(qs(text(msg::ScanSaveCaptureHint)));

    // The labels were only moved and never sized, so each is fitted to its new text after a
    // language change.
    for (QLabel* l :
         {L_ScanBy, L_HardwareType, L_IP, L_MBus_ParGen, L_MBus_Baud, L_MBus_Parity, L_Option_Scan,
          L_Opt_Cut_After, L_ScanProgress, L_AvailableDevice, L_Opt_Extra_Timeout, L_Opt_Pace})
        l->adjustSize();
}

void ScanDecodeWindow::set_view(View v) {
    view_ = v;
    // The hardware type is reset to item 0 and locked on every view change.
    CB_HardwareType->setCurrentIndex(0); // only Ethernet is offered
    CB_HardwareType->setEnabled(false);

    P_Options->setVisible(v == View::Options);
    P_Result->setVisible(v != View::Options);
    Btn_StartScan->setVisible(v == View::Options);
    Btn_StopScan->setVisible(v == View::Scanning);
    Btn_AbortScan->setVisible(v == View::Scanning);
    Btn_NewScan->setVisible(v == View::Finished);
    Btn_SaveConf->setVisible(v == View::Finished);
    // A capture holds one rate's line: a scan over several rates merges meters across passes.
    Btn_SaveCapture->setVisible(v == View::Finished && scan_request_.bauds.size() <= 1);

    const bool scanning = v == View::Scanning;
    L_AvailableDevice->setVisible(scanning);
    LB_AvailableDevice->setVisible(scanning);
    // Positions are restored on each change because show_result moves the device list and shrinks
    // the tree when meters share a number.
    L_AvailableDevice->move(16, 32);
    LB_AvailableDevice->setGeometry(16, 50, ClientWidth - 32, AreaHeight - 80);
    TV_ScanResult->setGeometry(16, 32, ClientWidth - 32, AreaHeight - 40);
    L_ScanStatus->setVisible(scanning);
    L_Num_Slave->setVisible(v == View::Finished);
    TV_ScanResult->setVisible(v == View::Finished);
    set_label(L_ScanProgress, text(v == View::Finished ? msg::ScanSlaveCount : msg::ScanInProgress));
    L_ScanProgress->adjustSize();
}

void ScanDecodeWindow::on_show() {
    // closed_ is cleared first, and the idle watch is stopped, so a watch left from the last close
    // cannot pause the engine that restarts just below.
    closed_ = false;
    idle_watch_->stop();
    set_engine_running(true);
    read_configuration();
    set_view(View::Options);
}

void ScanDecodeWindow::read_configuration() {
    const std::filesystem::path& file = ctx_.state.ParGenFile;
    std::error_code ec;
    // With no file, or an error while checking for it, the fields keep their current values.
    if (file.empty() || !std::filesystem::exists(file, ec)) return;
    const Loaded<xml::Document> doc = xml::Document::load(file);
    // Unread, the address stays as it is and the window opens: the user may type it.
    if (!ctx_.prompts.report(doc) || !doc.found()) return;
    // Only the octets the document gives are set; the others keep their text.
    const auto octets = converter_address_texts(doc->root());
    for (int i = 0; i < 4; ++i)
        if (octets[i]) E_IP[i]->setText(qs(*octets[i]));
    // The scan starts at the line's settings the converter runs with.
    const Loaded<ParGen> pargen = read_pargen(file);
    if (!pargen.found()) return;
    const scan::LineSettings line = scan::line_settings(pargen.value());
    const int baud = CB_MBus_Baud->findText(QString::number(line.baud));
    // A rate that is not in the list leaves the baud box as it was.
    if (baud >= 0) CB_MBus_Baud->setCurrentIndex(baud);
    CB_MBus_Parity->setCurrentIndex(scan::list_position(line.parity));
}

// QDialog's accept, reject and close paths all end in done(), so the scan is stopped however the
// window closes.
void ScanDecodeWindow::done(int r) {
    on_close();
    GwDialog::done(r);
}

void ScanDecodeWindow::on_close() {
    closed_ = true;
    T_InScan->stop();
    // Only 100 ms are spent here so that closing stays quick; an engine still scanning after that
    // is left to pause_when_idle.
    if (line_scan_.scanning()) {
        line_scan_.abort();
        wait_while_scanning(line_scan_, CloseWaitMs);
    }
    // An aborted scan still leaves the converter's analyzer mode (a few seconds at most when the
    // converter is silent); the engine pauses once it has.
    pause_when_idle();
}

// Runs from on_close and from idle_watch_. If the window was reopened, it only stops the watch.
// While the engine is still scanning, it starts the watch and returns. Once the engine is idle, it
// stops the watch and pauses the thread.
void ScanDecodeWindow::pause_when_idle() {
    if (!closed_) {
        idle_watch_->stop();
        return;
    }
    if (line_scan_.scanning()) {
        if (!idle_watch_->isActive()) idle_watch_->start();
        return;
    }
    idle_watch_->stop();
    set_engine_running(false);
}

void ScanDecodeWindow::set_engine_running(bool run) {
    engine_running_ = run;
    thread_->set_running(run);
}

void ScanDecodeWindow::clear_result() {
    model_->clear(); // lets go of the list before it changes
    // shrink_to_fit also releases the previous scan's storage, not only its elements.
    slaves_.clear();
    slaves_.shrink_to_fit();
}

scan::ScanFields ScanDecodeWindow::scan_fields() const {
    scan::ScanFields f;
    // Index 1 means secondary addressing; any other index, including -1, means primary.
    f.type = CB_ScanBy->currentIndex() == 1 ? scan::ScanType::Secondary : scan::ScanType::Primary;
    f.converter_address = scan::converter_address(
        {ss(E_IP[0]->text()), ss(E_IP[1]->text()), ss(E_IP[2]->text()), ss(E_IP[3]->text())});
    // The all-rates item sends "all"; any other item sends its own text, such as "2400".
    f.baud = CB_MBus_Baud->currentIndex() == AllBaudsItem ? "all" : ss(CB_MBus_Baud->currentText());
    // A parity index with no mapping falls back to none.
    f.parity = scan::parity_from_list_position(CB_MBus_Parity->currentIndex()).value_or(scan::Parity::None);
    f.snd_nke = CB_Opt_SND_NKE->isChecked();
    f.application_reset = CB_Opt_App_Reset->isChecked();
    f.reset_byte = ss(E_Opt_App_Reset_Byte->text());
    f.cut_after = ss(E_Opt_Cut_After->text());
    f.fixed_c_field = CB_Opt_Use_Fix_C_Field->isChecked();
    f.fixed_c_field_value = CB_Opt_Use_Fix_C_Field_Value->currentIndex() == 1 ? 1 : 0;
    f.remote = CB_Opt_Enable_Remote_Scan->isChecked();
    f.check_bcd_to_int = CB_Opt_Check_BCD_to_Int->isChecked();
    f.extra_timeout = ss(E_Opt_Extra_Timeout->text());
    f.pace = ss(E_Opt_Pace->text());
    return f;
}

void ScanDecodeWindow::start_scan_clicked() {
    // Only one scan runs at a time; a scan that is still stopping is refused too.
    if (line_scan_.scanning()) {
        ctx_.prompts.error(text(msg::ScanAnotherInProgress));
        return;
    }
    // The previous result is dropped even when the fields turn out to be invalid just below.
    clear_result();

    auto built = scan::make_scan_request(scan_fields());
    // make_scan_request returns either a request or the check that failed. On a fault, the fault
    // is reported and the window stays on the options view.
    if (const auto* fault = std::get_if<scan::ScanFieldFault>(&built)) {
        ctx_.report(fault->check);
        return;
    }
    scan::ScanRequest request = std::get<scan::ScanRequest>(std::move(built));
    // The request carries the locale's decimal point, for example "," in a German locale.
    request.decimal_separator = ss(QLocale().decimalPoint());

    LB_AvailableDevice->clear();
    LB_AvailableDevice->show();
    // Each start increments scan_number_. Callbacks posted with an older number are ignored, so a
    // late event from an earlier scan cannot add lines to this one.
    const std::uint64_t number = ++scan_number_;
    scan::ScanListeners listeners;
    listeners.progress = [this, number](const scan::ScanProgress& progress) {
        tracker_.progress(progress);
        // Called on the engine's thread: the window's own thread touches the controls.
        QMetaObject::invokeMethod(
            this, [this, number, progress] { show_progress(number, progress); }, Qt::QueuedConnection);
    };
    listeners.selecting = [this](const std::array<std::int32_t, 8>& mask) { tracker_.selecting(mask); };
    const auto pass_started = [this, number](const scan::RatePass& pass) {
        tracker_.pass_started(pass, status_clock_ms());
        // A single-rate scan adds no pass headings and leaves pass_baud_ at 0, so its lines carry
        // no rate suffix.
        if (pass.count < 2) return;
        QMetaObject::invokeMethod(
            this,
            [this, number, pass] {
                if (number != scan_number_) return;
                pass_baud_ = pass.baud;
                LB_AvailableDevice->add_line(
                    qs("=== " + std::to_string(pass.baud) + text(msg::ScanBaudSuffix) + " ==="));
            },
            Qt::QueuedConnection);
    };

    // The address, clock speed, capture, request and tracker are all set before line_scan_.start,
    // because the listeners use them once the scan runs.
    scan_address_ = request.converter_address;
    pass_baud_ = 0;
    clock_.set_speed(scan::sim_time_scale(scan_address_));
    capture_.clear();
    scan_request_ = request;
    scan_started_ = scan::utc_time_now();
    set_engine_running(true);
    tracker_.begin(request, status_clock_ms());
    line_scan_.start(request, capture_.listening(std::move(listeners)), pass_started);
    set_view(View::Scanning);
    show_status();
    T_InScan->start();
}

// Milliseconds on the monotonic clock; only differences between two readings mean anything.
std::uint64_t ScanDecodeWindow::status_clock_ms() const {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void ScanDecodeWindow::show_status() {
    L_ScanStatus->setText(
        qs(scan::progress_text(tracker_.status(status_clock_ms()), ctx_.state.LanguageTable)));
}

void ScanDecodeWindow::show_progress(std::uint64_t scan, const scan::ScanProgress& progress) {
    if (scan != scan_number_) return; // from a scan whose lines are gone
    auto line = scan::device_list_line(progress, ctx_.state.LanguageTable);
    // An event that has no device-list line changes neither the list nor the status.
    if (!line) return;
    // Over several rates, each meter's line names the rate it answered at.
    if (pass_baud_ > 0 && progress.event == scan::ScanProgress::Event::SlavePolled && progress.found)
        *line += "\t" + std::to_string(pass_baud_) + text(msg::ScanBaudSuffix);
    LB_AvailableDevice->add_line(qs(*line));
    show_status();
}

void ScanDecodeWindow::scan_timer_fired() {
    // While scanning, the timer only refreshes the status. The first tick after the scan ends
    // stops the timer and shows the outcome.
    if (line_scan_.scanning()) {
        show_status();
        return;
    }
    T_InScan->stop();
    // A failed scan reports the converter address it tried and returns to the options view, so the
    // user can correct it.
    if (engine_.result() == scan::ScanEngine::Failed) {
        std::string message =
            text(msg::ScanAnalyzerNotFound) + "\n\n" + text(msg::ScanConverterAddress) + scan_address_;
        // An address that is not one, or a socket the system refused: say which.
        if (!engine_.transport_error().empty()) message += "\n\n" + engine_.transport_error();
        ctx_.prompts.error(message);
        set_view(View::Options);
        return;
    }
    show_result();
    // A limit the scan reached: why what it shows may be incomplete.
    if (!engine_.notices().empty())
        ctx_.prompts.information(scan::scan_notices_text(engine_.notices(), ctx_.state.LanguageTable));
}

void ScanDecodeWindow::show_result() {
    L_Num_Slave->setText(QString::number(slaves_.size()));
    L_Num_Slave->adjustSize();
    // The model now points at slaves_, which clear_result detaches before the vector changes.
    model_->reset(&slaves_);
    set_view(View::Finished);
    // Meters the converter cannot tell apart: side by side in the device list, which stays in view.
    const auto shared = scan::shared_numbers(slaves_);
    if (shared.empty()) return;
    for (const auto& s : shared)
        LB_AvailableDevice->add_line(qs(scan::shared_number_line(s, slaves_, ctx_.state.LanguageTable)));
    // The tree gives up 104 pixels (80 + 24) so that the 80-pixel list and its label fit below it:
    // the label at AreaHeight - 106 and the list from AreaHeight - 86 down to AreaHeight - 6.
    TV_ScanResult->setGeometry(16, 32, ClientWidth - 32, AreaHeight - 64 - SharedListHeight);
    L_AvailableDevice->show();
    L_AvailableDevice->move(16, AreaHeight - SharedListHeight - 26);
    LB_AvailableDevice->setGeometry(16, AreaHeight - SharedListHeight - 6, ClientWidth - 32,
                                    SharedListHeight);
    LB_AvailableDevice->show();
}

void ScanDecodeWindow::save_capture_clicked() {
    // Nothing is saved while the engine is scanning; set_view shows this button only in the
    // finished view.
    if (engine_.scanning()) return;
    const auto dir = ctx_.prompts.choose_directory(ctx_.state.ProjectDir);
    if (!dir) return;
    // The header uses the request and start time stored when the scan began, not the fields'
    // current values.
    const Status saved =
        scan::write_capture(*dir, capture_, slaves_, scan::capture_header(scan_request_, scan_started_));
    if (saved.failed()) {
        ctx_.prompts.error(text(msg::ScanCaptureFailed) + saved.message());
        return;
    }
    ctx_.prompts.information(text(msg::ScanCaptureSaved) + path_utf8(*dir));
}

void ScanDecodeWindow::stop_scan_clicked() {
    if (line_scan_.scanning()) line_scan_.stop();
}

void ScanDecodeWindow::abort_scan_clicked() {
    if (line_scan_.scanning()) line_scan_.abort();
}

void ScanDecodeWindow::new_scan_clicked() {
    if (line_scan_.scanning()) return;
    clear_result();
    set_view(View::Options);
}

bool ScanDecodeWindow::replacing_confirmed() {
    const Loaded<std::size_t> meters = scan::existing_meter_count(FileName_MBus);
    // Replacing needs no question when the file is absent or holds zero meters. A file whose count
    // cannot be read gets its own question, and the default answer is No.
    if (meters.absent() || (meters.found() && meters.value() == 0)) return true; // nothing to lose
    const std::string question = meters.found()
                                     ? text(msg::ScanReplaceNetwork) + std::to_string(meters.value()) +
                                           text(msg::ScanReplaceNetworkEnd)
                                     : text(msg::ScanReplaceUnreadable);
    return ctx_.prompts.warning_yes_no(question, Answer::No);
}

void ScanDecodeWindow::save_configuration_clicked() {
    if (line_scan_.scanning()) return;
    // Nothing found: nothing to write and nothing to ask.
    if (slaves_.empty()) return;

    // With no existing file, the network is written new. With one, Yes appends, No replaces after
    // the replacing confirmation, and Cancel stops.
    scan::SaveMode mode = scan::SaveMode::Replace;
    std::error_code ec;
    if (std::filesystem::exists(FileName_MBus, ec)) {
        const Answer a = ctx_.prompts.confirm_yes_no_cancel(text(msg::ScanAddToFile));
        if (a == Answer::Cancel) return;
        if (a == Answer::Yes)
            mode = scan::SaveMode::Append;
        else if (!replacing_confirmed())
            return;
    }

    // A false result from report ends the save here, without the success message.
    if (!ctx_.prompts.report(scan::save_scanned_network(FileName_MBus, mode, slaves_, model_->checks(),
                                                        scan::save_options(scan_fields()))))
        return;
    std::string saved = text(msg::ScanSaved);
    // The converter reads its line at the configuration's one rate: say which meters it cannot read.
    if (line_scan_.several_rates()) {
        // When the ParGen file cannot be read, the line rate falls back to the LineSettings
        // default.
        std::int32_t line_baud = scan::LineSettings{}.baud;
        if (const Loaded<ParGen> pargen = read_pargen(ctx_.state.ParGenFile); pargen.found())
            line_baud = scan::line_settings(pargen.value()).baud;
        // Lists the scanned meters that were found at rates other than line_baud; an empty list
        // adds nothing to the message.
        const auto off = scan::off_rate_meters(slaves_, line_scan_.bauds(), line_baud);
        if (!off.empty()) saved += "\n\n" + scan::off_rate_text(off, line_baud, ctx_.state.LanguageTable);
    }
    ctx_.prompts.information(saved);
}

} // namespace gw
