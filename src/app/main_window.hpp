#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <QWidget>

#include "app/dialogs.hpp"
#include "core/image/image_builder.hpp"
#include "ui/kit/app_context.hpp"
#include "ui/kit/gw_dialog.hpp"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace gw {

class HttpGet;

// The main window: created first, performs the start-up, and dispatches the user's steps.
class MainWindow final : public QWidget, public ui::LanguageAware {
    Q_OBJECT
public:
    // Creating the window runs the whole start-up with `program_dir` as ProgramDir.
    MainWindow(AppContext& ctx, const std::filesystem::path& program_dir);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Hands over the modal windows created after this one.
    void attach(const Dialogs& dialogs) { dialogs_ = dialogs; }
    const Dialogs& dialogs() const { return dialogs_; }

    void button_clicked(QObject* sender);
    void Create_New_Project();
    void Open_Project();
    void BACnet_EDE_File();
    void Update_Device();
    // Report...: the commissioning report of the open configuration, as HTML or PDF.
    void write_report();
    // Writes the settings file; returns the operating system's error when it cannot.
    Status Save_Setting();
    void Set_Lang() override;
    void Change_Language();
    // Starts the program and waits for it (ProgramLauncher); fails when it could not be started.
    Status Start_Program(const std::filesystem::path& NomeSW, const std::string& Parameter, bool tipo);
    void update_timer_fired();
    void logo_clicked();
    void update_link_clicked(const QString& Link);

    // Enables the background update check exactly when both connection settings allow it.
    void set_update_timer();
    bool update_check_allowed() const;
    // Whether a background update check is waiting for the version service.
    bool update_check_running() const;
    // How long a background update check waits for the version service.
    int update_check_timeout_ms;

    // The file dialog filter of the EDE step.
    static constexpr const char* EdeFilter = "CSV (MS-DOS) (*.csv)|*.csv";

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* L_Begin;
    QFrame* Shape2;
    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    QToolButton* Btn_Info;
    QToolButton* Btn_Opz;
    QToolButton* Btn_Close;
    QLabel* LL_Update;
    QPushButton* Btn_ScanDecode;
    QLabel* L_Step[10]; // L_Step_1 .. L_Step_9 at 1..9
    QPushButton* Btn_New;
    QPushButton* Btn_Open;
    QPushButton* Btn_Prm_Gen;
    QPushButton* Btn_MBus;
    QPushButton* Btn_BACnet_BDT_Access;
    QPushButton* Btn_BACnet_EDE_File;
    QPushButton* Btn_CreateBin;
    QPushButton* Btn_Report;
    QLabel* L_Norvex;
    QFrame* Shape1;
    QTimer* Timer_Update;

    void set_up(const std::filesystem::path& program_dir);
    void layout_for_product_type();
    void show_active_configuration();
    void scan_decode_launch();
    void show_modal(ui::GwDialog* dialog);
    void show_update_check_result(bool newer);

    AppContext& ctx_;
    Dialogs dialogs_;
    HttpGet* version_request_;           // the background update check, answered while the window goes on
    update::ImageBuilder image_builder_; // its buffers are reused by every Update Device
};

} // namespace gw
