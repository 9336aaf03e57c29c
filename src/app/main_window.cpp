/*
 * Lays out the fixed-size main window, runs start-up, and routes each step button to the action or
 * modal window behind it. The widgets are built first and start_up then loads the state, so every
 * text shown afterwards comes from the loaded language table. The modal windows arrive later in
 * dialogs_, and every use of them tolerates a null pointer. Only new, open, close, information and
 * options work without an open configuration. A timer drives the background version check, first
 * after one minute and then every two hours, and only while the settings allow both internet
 * access and updates.
 */
#include "app/main_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/bacnet/ede_file.hpp"
#include "core/check/findings_text.hpp"
#include "core/comm/bacnet_type.hpp"
#include "core/comm/pargen.hpp"
#include "core/common/atomic_file.hpp"
#include "core/common/product.hpp"
#include "core/image/build_summary.hpp"
#include "core/options/version_check.hpp"
#include "core/options/web_addresses.hpp"
#include "core/report/report_file.hpp"
#include "core/report/report_html.hpp"
#include "core/report/report_model.hpp"
#include "core/state/startup.hpp"
#include "platform/qt/http_get.hpp"
#include "ui/kit/click_label.hpp"
#include "ui/kit/drawn_icons.hpp"
#include "ui/kit/picture_button.hpp"
#include "ui/kit/window_kit.hpp"
#include "ui/options/update_link.hpp"
#include "ui/project/new_project_dialog.hpp"
#include "ui/project/open_configuration_dialog.hpp"
#include "ui/report/report_pdf.hpp"
#include "ui/scan/scan_decode_window.hpp"
#include "ui/update/boot_window.hpp"

namespace gw {

using namespace ui;

namespace {

// Client width in pixels: the rightmost button ends at 632 + 50 = 682 and the separator at 10 +
// 674 = 684, leaving a margin on each side.
constexpr int ClientWidth = 694;
constexpr int StepButtonWidth = 170;
constexpr int StepButtonHeight = 36;
// Intervals in milliseconds: 60000 is one minute before the first version check, and 7200000 is
// two hours between later ones.
constexpr int FirstUpdateCheckMs = 60000;
constexpr int LaterUpdateChecksMs = 7200000;

// Makes a flat picture button with a 32-pixel drawn icon shown at that same size and a
// pointing-hand cursor.
QToolButton* picture_button(QWidget* parent, const char* name, DrawnIcon icon) {
    constexpr int IconSize = 32;
    QToolButton* b = make<PictureButton>(parent, name);
    b->setIcon(drawn_icon(icon, IconSize));
    b->setIconSize(QSize(IconSize, IconSize));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

MainWindow::MainWindow(AppContext& ctx, const std::filesystem::path& program_dir) : ctx_(ctx) {
    setObjectName(QStringLiteral("TFGatewrightFirmWare"));
    set_up(program_dir);
}

// The order matters: the widgets must exist before texts are put on them, and start_up must have
// loaded the state and language table before the title, configuration and step labels are filled.
void MainWindow::set_up(const std::filesystem::path& program_dir) {
    layout_for_product_type();

    // Directories, settings, product texts, language, active configuration and document paths.
    AppState& st = ctx_.state;
    start_up(st, program_dir);

    // The background update check, started when the settings allow it.
    update_check_timeout_ms = HttpGet::DefaultTimeoutMs;
    version_request_ = new HttpGet(this);
    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(FirstUpdateCheckMs);
    connect(Timer_Update, &QTimer::timeout, this, &MainWindow::update_timer_fired);
    // The timer starts with the one-minute first interval, and set_update_timer only starts it
    // when the settings allow the check.
    set_update_timer();

    // The window title and the two title labels come from the product texts that start_up loaded,
    // and adjustSize fits each label to its text.
    setWindowTitle(qs(st.WindowTitle));
    L_SW_Code->setText(qs(st.SoftwareCode));
    L_SW_Code->adjustSize();
    L_SW_Desc->setText(qs(st.ProductDescription));
    L_SW_Desc->adjustSize();

    show_active_configuration();
    Set_Lang();
    centre_on_screen(this);
}

// Every widget sits at fixed coordinates. The height is createBinTop plus 152, so 332 + 152 = 484
// pixels, and the separator lies 51 pixels below the Update Device row.
void MainWindow::layout_for_product_type() {
    setFont(app_font());
    const int createBinTop = 332;
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ClientWidth, createBinTop + 152);

    const TitleLabels title = make_title_labels(this);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    L_Begin = make_grey_bold_label(this, "L_Begin");
    L_Begin->move(16, 84);

    Shape2 = make<QFrame>(this, "Shape2");
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid #808080; }"));
    Shape2->setGeometry(80, 70, 348, 36);
    L_Name_Conf = make<QLabel>(this, "L_Name_Conf");
    place(L_Name_Conf, 87, 75, 336, 13);
    L_Name_Conf_L2 = make<QLabel>(this, "L_Name_Conf_L2");
    QFont bold = app_font();
    bold.setBold(true);
    L_Name_Conf_L2->setFont(bold);
    place(L_Name_Conf_L2, 87, 88, 336, 14);

    Btn_Info = picture_button(this, "Btn_Info", DrawnIcon::Information);
    Btn_Info->setGeometry(516, 8, 50, 50);
    Btn_Opz = picture_button(this, "Btn_Opz", DrawnIcon::Options);
    Btn_Opz->setGeometry(574, 8, 50, 50);
    Btn_Close = picture_button(this, "Btn_Close", DrawnIcon::Close);
    Btn_Close->setGeometry(632, 8, 50, 50);

    LL_Update = make<QLabel>(this, "LL_Update");
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Update->move(208, 19);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &MainWindow::update_link_clicked);

    Btn_ScanDecode = make<QPushButton>(this, "Btn_ScanDecode");
    Btn_ScanDecode->setGeometry(516, 70, 166, StepButtonHeight);

    // Indexed by step number, with element 0 unused: step i sits at stepTops[i], from 128 for step
    // 1 down in 44-pixel steps to 480 for step 9.
    const int stepTops[] = {0, 128, 172, 216, 260, 304, 348, 392, 436, 480};
    for (int i = 1; i <= 9; ++i) {
        const std::string name = "L_Step_" + std::to_string(i);
        L_Step[i] = make_grey_bold_label(this, name.c_str());
        L_Step[i]->move(16, stepTops[i]);
        L_Step[i]->setVisible(i <= 5); // steps 6 to 9 belong to other product types
    }
    // Slot 0 has no label, so every loop over L_Step runs from 1 to 9 only.
    L_Step[0] = nullptr;

    auto stepButton = [&](const char* name, int left, int top) {
        QPushButton* b = make<QPushButton>(this, name);
        b->setGeometry(left, top, StepButtonWidth, StepButtonHeight);
        return b;
    };
    Btn_New = stepButton("Btn_New", 80, 112);
    Btn_Open = stepButton("Btn_Open", 258, 112);
    Btn_Prm_Gen = stepButton("Btn_Prm_Gen", 80, 156);
    Btn_MBus = stepButton("Btn_MBus", 80, 200);
    Btn_BACnet_BDT_Access = stepButton("Btn_BACnet_BDT_Access", 80, 244);
    Btn_BACnet_EDE_File = stepButton("Btn_BACnet_EDE_File", 80, 288);
    Btn_CreateBin = stepButton("Btn_CreateBin", 80, createBinTop);
    // Beside Update Device, the last thing done on site, where the window has room.
    Btn_Report = stepButton("Btn_Report", 258, createBinTop);

    L_Norvex = make<ClickLabel>(this, "L_Norvex");
    L_Norvex->setFont(L_Begin->font());
    L_Norvex->setStyleSheet(QStringLiteral("color: #808080;"));
    L_Norvex->setText(qs(std::string(product::MakerHost)));
    L_Norvex->setCursor(Qt::PointingHandCursor);
    L_Norvex->adjustSize();
    // The maker link shares the row of step 5, at the right of the window.
    L_Norvex->move(565, stepTops[5]);
    connect(static_cast<ClickLabel*>(L_Norvex), &ClickLabel::clicked, this, &MainWindow::logo_clicked);

    Shape1 = make<QFrame>(this, "Shape1");
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: #808080; border: none; }"));
    Shape1->setGeometry(10, createBinTop + 51, 674, 1);

    // Each lambda passes its own button, so button_clicked tells the senders apart by comparing
    // pointers.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             Btn_New, Btn_Open, Btn_Close, Btn_Info, Btn_Opz, Btn_Prm_Gen, Btn_MBus, Btn_BACnet_EDE_File,
             Btn_ScanDecode, Btn_BACnet_BDT_Access, Btn_CreateBin, Btn_Report})
        connect(b, &QAbstractButton::clicked, this, [this, b] { button_clicked(b); });
}

// Shows the project name when a configuration is open, and otherwise two hint texts from the
// language table. It runs again after a new or opened configuration is accepted.
void MainWindow::show_active_configuration() {
    const AppState& st = ctx_.state;
    if (st.project_open()) {
        set_label(L_Name_Conf, ctx_.text(msg::MainOpenedConfiguration));
        L_Name_Conf_L2->setText(qs(st.settings.ProjectName));
    } else {
        set_label(L_Name_Conf, ctx_.text(msg::MainNoConfiguration));
        set_label(L_Name_Conf_L2, ctx_.text(msg::MainNoConfigurationHint));
    }
}

void MainWindow::Set_Lang() {
    set_label(L_Begin, ctx_.text(msg::MainBegin));
    L_Begin->adjustSize();
    // Message ids for steps 1 to 9: step i takes steps[i - 1], and all nine labels get a text,
    // including the hidden ones.
    constexpr int steps[] = {msg::MainStep1, msg::MainStep2, msg::MainStep3, msg::MainStep4, msg::MainStep5,
                             msg::MainStep6, msg::MainStep7, msg::MainStep8, msg::MainStep9};
    for (int i = 1; i <= 9; ++i) {
        set_label(L_Step[i], ctx_.text(steps[i - 1]));
        L_Step[i]->adjustSize();
    }
    Btn_Info->setToolTip(qs(ctx_.text(msg::MainInformation)));
    Btn_Opz->setToolTip(qs(ctx_.text(msg::MainOptions)));
    Btn_Close->setToolTip(qs(ctx_.text(msg::MainCloseConfigurator)));
    Btn_New->setText(qs(ctx_.text(msg::MainNewConfiguration)));
    Btn_Open->setText(qs(ctx_.text(msg::MainOpenConfiguration)));
    Btn_CreateBin->setText(qs(ctx_.text(msg::MainUpdateDevice)));
    Btn_Prm_Gen->setText(qs(ctx_.text(msg::MainSetCommunication)));
    Btn_MBus->setText(qs(ctx_.text(msg::MainMBusNetwork)));
    Btn_ScanDecode->setText(qs(ctx_.text(msg::MainScanDecode)));
    Btn_BACnet_EDE_File->setText(qs(ctx_.text(msg::MainEdeFile)));
    Btn_BACnet_BDT_Access->setText(qs(ctx_.text(msg::MainBdtAccess)));
    Btn_Report->setText(qs(ctx_.text(msg::MainReport)));
    Btn_Report->setToolTip(qs(ctx_.text(msg::MainReportHint)));
}

// The main window is refreshed first, then each created modal window in language_refresh_order;
// windows outside that list keep their texts.
void MainWindow::Change_Language() {
    Set_Lang();
    for (ui::LanguageAware* w : dialogs_.language_refresh_order())
        w->Set_Lang();
}

// A window that was never created (a null pointer) is skipped without a message.
void MainWindow::show_modal(ui::GwDialog* dialog) {
    if (dialog) dialog->show_modal();
}

// Dispatches by sender. The actions tested before the open-configuration check work without a
// configuration; the rest report an error when none is open.
void MainWindow::button_clicked(QObject* sender) {
    if (sender == Btn_New) return Create_New_Project();
    if (sender == Btn_Open) return Open_Project();
    if (sender == Btn_Close) {
        // close() goes through closeEvent, which saves the settings.
        close();
        return;
    }
    if (sender == Btn_Info) return show_modal(dialogs_.About);
    if (sender == Btn_Opz) {
        // Settings are saved and the timer is re-evaluated only when the options window is
        // accepted, so turning the internet or update switch on or off takes effect at once.
        if (dialogs_.SoftOptions && dialogs_.SoftOptions->show_modal() == QDialog::Accepted) {
            ctx_.prompts.report(Save_Setting());
            set_update_timer();
        }
        return;
    }

    // Every other step works on the open configuration.
    if (!ctx_.state.project_open()) {
        ctx_.prompts.error(ctx_.text(msg::MainProjectNotValid));
        return;
    }
    if (sender == Btn_Prm_Gen) return show_modal(dialogs_.ParGen);
    if (sender == Btn_MBus) return show_modal(dialogs_.Meter_Bus);
    if (sender == Btn_BACnet_EDE_File) return BACnet_EDE_File();
    if (sender == Btn_ScanDecode) return scan_decode_launch();
    if (sender == Btn_BACnet_BDT_Access) return show_modal(dialogs_.BACnet_BDT);
    if (sender == Btn_CreateBin) return Update_Device();
    if (sender == Btn_Report) return write_report();
}

void MainWindow::Create_New_Project() {
    if (!dialogs_.New_Project) return;
    if (dialogs_.New_Project->show_modal() == QDialog::Accepted) show_active_configuration();
}

void MainWindow::Open_Project() {
    if (!dialogs_.OpenConf) return;
    if (dialogs_.OpenConf->show_modal() != QDialog::Accepted) return;
    // The name chosen in the dialog becomes the active configuration before the labels are
    // refreshed.
    ctx_.state.open_project(dialogs_.OpenConf->Name_Conf);
    show_active_configuration();
}

void MainWindow::BACnet_EDE_File() {
    AppState& st = ctx_.state;
    auto chosen = ctx_.prompts.save_file(st.ProjectDir, EdeFilter);
    if (!chosen) return;
    // The existence test uses the name with ".csv" already appended, so the overwrite question
    // concerns the file actually written.
    const std::filesystem::path file = ede_file_name(*chosen);
    std::error_code ec;
    // An error from exists counts as no file, so no question is asked. Any answer but Yes,
    // including the default Cancel, leaves the file untouched.
    if (std::filesystem::exists(file, ec) &&
        ctx_.prompts.confirm_yes_no_cancel(ctx_.text(msg::MainOverwriteFile), Answer::Cancel) != Answer::Yes)
        return;
    // The export is given the ParGen and network files of the open configuration, and its status
    // is reported whether it succeeds or fails.
    ctx_.prompts.report(
        export_ede(st.settings.ProjectName, st.ParGenFile, st.MBusFile, file, local_time_now()));
}

void MainWindow::write_report() {
    const AppState& st = ctx_.state;
    const auto chosen = ctx_.prompts.save_file(st.ProjectDir, report::ReportFileFilter);
    if (!chosen) return;
    // report_file gives the final file name and whether it is written as PDF or as HTML text.
    const report::ReportFile out = report::report_file(*chosen);
    std::error_code ec;
    if (std::filesystem::exists(out.file, ec) &&
        ctx_.prompts.confirm_yes_no_cancel(ctx_.text(msg::MainOverwriteFile), Answer::Cancel) != Answer::Yes)
        return;
    // A report that cannot be built is shown as an error, and nothing is written.
    const Loaded<report::Report> r =
        report::build_report(st.ProjectDir, st.settings.ProjectName, local_time_now(), st.LanguageTable);
    if (r.failed()) {
        ctx_.prompts.error(r.message());
        return;
    }
    const std::string html = report::report_html(r.value());
    // PDF output goes through write_report_pdf and HTML through write_file_atomic; either status
    // is reported.
    ctx_.prompts.report(out.pdf ? write_report_pdf(html, out.file) : write_file_atomic(out.file, html));
}

void MainWindow::scan_decode_launch() {
    std::error_code ec;
    // An existing network file first asks the user to continue, with No as the default. The window
    // is told which file to use before it is shown.
    if (std::filesystem::exists(ctx_.state.MBusFile, ec) &&
        !ctx_.prompts.warning_yes_no(ctx_.text(msg::MainNetworkExistsContinue), Answer::No))
        return;
    // qobject_cast gives null both when the window was not created and when it is of another type,
    // and the step then does nothing.
    auto* scan = qobject_cast<ScanDecodeWindow*>(dialogs_.ScanDecode);
    if (!scan) return;
    scan->FileName_MBus = ctx_.state.MBusFile;
    scan->show_modal();
}

void MainWindow::Update_Device() {
    // What the check of the configuration finds is told first; the build then goes on as it always has,
    // refusing what it refuses.
    if (const Loaded<Configuration> c = read_configuration(ctx_.state.ProjectDir); c.found()) {
        // Findings are shown only when the configuration reads; if it does not, the build starts
        // straight away.
        const std::vector<Finding> findings = findings_before_build(c.value(), ctx_.state.LanguageTable);
        if (!findings.empty()) ctx_.prompts.information(findings_message(findings, ctx_.state.LanguageTable));
    }
    // Build and write the bank files; on a refusal or a file that cannot be written the update stops here,
    // so no updater is handed stale files.
    update::BuildReport report = image_builder_.Compile(ctx_.state.ProjectDir);
    // Configuration warnings are added only to a build that was not refused.
    if (!report.refusal)
        update::add_configuration_warnings(report, ctx_.state.ProjectDir, ctx_.state.LanguageTable);
    // A warning is told once and the update goes on.
    for (const std::string& warning : report.warnings)
        ctx_.prompts.information(warning);
    // The warnings are shown before the refusal, so a refused build still shows its warnings
    // first.
    if (report.refusal) {
        ctx_.prompts.error(*report.refusal);
        return;
    }
    // report returns false for a failed write, and bank_set_sound can stop the update the same
    // way; either stops it before any updater window opens.
    if (!ctx_.prompts.report(image_builder_.WriteBanks(ctx_.state.ProjectDir))) return;
    if (!bank_set_sound(ctx_, ctx_.state.ProjectDir)) return;
    // The variants with an Ethernet interface are updated over it.
    const int t = Get_Type_BACnet(ctx_.state.ParGenFile);
    // Every type other than these two opens the serial updater.
    show_modal(t == TypeBACnetIP || t == TypeMSTPEth2 ? dialogs_.BootTCP : dialogs_.BootSer);
}

// Writes the current settings to the settings file; each caller passes the status on to
// prompts.report.
Status MainWindow::Save_Setting() {
    return write_settings(ctx_.state.settings_file(), ctx_.state.settings);
}

// Both switches must be on. With either one off, the timer stops and a reply that arrives late is
// ignored.
bool MainWindow::update_check_allowed() const {
    return ctx_.state.settings.EnableInternet && ctx_.state.settings.EnableUpdate;
}

void MainWindow::set_update_timer() {
    // A running count-down goes on: starting it again would put the next check off by a whole interval.
    if (!update_check_allowed())
        Timer_Update->stop();
    else if (!Timer_Update->isActive())
        Timer_Update->start();
}

void MainWindow::update_timer_fired() {
    // The request runs while the window goes on; its reply shows or hides the link when it arrives.
    // The next check is two hours away, far beyond the request's time-out.
    Timer_Update->stop();
    // A request still outstanding from the previous check is left running rather than started a
    // second time.
    if (!version_request_->running())
        version_request_->start(qs(version_service_url_in_use()), update_check_timeout_ms,
                                [this](std::optional<std::string> reply) {
                                    // The user may have turned the check off while the request was out.
                                    if (!update_check_allowed()) return;
                                    show_update_check_result(reply && newer_version_in_reply(*reply));
                                });
    // The next check is scheduled two hours ahead whether or not a request was started.
    Timer_Update->setInterval(LaterUpdateChecksMs);
    Timer_Update->start();
}

bool MainWindow::update_check_running() const {
    return version_request_->running();
}

// A failed request gives an empty reply and so hides the link, as does a reply with no newer
// version.
void MainWindow::show_update_check_result(bool newer) {
    if (newer) {
        LL_Update->setText(update_link_html(ctx_.text(msg::MainNewVersionLink)));
        LL_Update->adjustSize();
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
}

// Forwards to the launcher and returns its status unchanged.
Status MainWindow::Start_Program(const std::filesystem::path& NomeSW, const std::string& Parameter,
                                 bool tipo) {
    return ctx_.launcher.start(NomeSW, Parameter, tipo);
}

void MainWindow::logo_clicked() {
    ctx_.urls.open(product_page_url());
}

// Only a link that is_download_link accepts is opened; any other link in the label is ignored.
void MainWindow::update_link_clicked(const QString& Link) {
    if (is_download_link(Link)) ctx_.urls.open(ss(Link));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // on_close: the settings are saved; a file that cannot be written is reported, and the program
    // still ends.
    ctx_.prompts.report(Save_Setting());
    // The close is accepted even when saving the settings failed.
    event->accept();
    QWidget::closeEvent(event);
}

} // namespace gw
