#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/decoder/mbus_records.hpp"
#include "core/scan/scan_engine.hpp"
#include "core/scan/scan_request.hpp"
#include "core/scan/scan_thread.hpp"
#include "core/scan/sim_time_scale.hpp"
#include "platform/udp_transport.hpp"
#include "ui/kit/gw_dialog.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeView;
class QWidget;

namespace gw {

class DeviceListView;
class ScanResultModel;

// Scan & Decode: scans the wired M-Bus line behind the converter, shows every slave and value found,
// and saves the ticked ones as the configuration's M-Bus network. The scan engine runs on its own
// thread for the life of the window and is paused while the window is closed; its notifications
// reach the window through queued calls, and the window reads the slaves found only once the engine
// has finished.
class ScanDecodeWindow final : public ui::GwDialog {
    Q_OBJECT
public:
    enum class View { Options = 1, Scanning = 2, Finished = 3 };

    explicit ScanDecodeWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~ScanDecodeWindow() override;

    // Set by the main window before showing.
    std::filesystem::path FileName_MBus;

    void on_show() override;
    // Closing: the scan in progress is aborted and the engine paused once it has left the
    // converter's analyzer mode.
    void on_close();
    void Set_Lang() override;

    void start_scan_clicked();
    void stop_scan_clicked();
    void abort_scan_clicked();
    void new_scan_clicked();
    void save_configuration_clicked();
    void scan_timer_fired();

    View view() const { return view_; }
    ScanResultModel& model() { return *model_; }
    const scan::ScanEngine& engine() const { return engine_; }
    // The slaves the last scan found (the engine fills the list while it scans).
    scan::ScannedMeterList& slaves() { return slaves_; }
    // Whether the engine thread is running (it pauses while the window is closed).
    bool engine_running() const { return engine_running_; }

    QWidget* P_Options;
    QLabel* L_ScanBy;
    QComboBox* CB_ScanBy;
    QLabel* L_HardwareType;
    QComboBox* CB_HardwareType;
    QLabel* L_IP;
    std::array<QLineEdit*, 4> E_IP;
    QLabel* L_MBus_ParGen;
    QLabel* L_MBus_Baud;
    QComboBox* CB_MBus_Baud;
    QLabel* L_MBus_Parity;
    QComboBox* CB_MBus_Parity;
    QLabel* L_Option_Scan;
    QCheckBox* CB_Opt_App_Reset;
    QLineEdit* E_Opt_App_Reset_Byte;
    QCheckBox* CB_Opt_SND_NKE;
    QLabel* L_Opt_Cut_After;
    QLineEdit* E_Opt_Cut_After;
    QCheckBox* CB_Opt_Use_Fix_C_Field;
    QComboBox* CB_Opt_Use_Fix_C_Field_Value;
    QCheckBox* CB_Opt_Check_BCD_to_Int;
    QCheckBox* CB_Opt_Enable_Remote_Scan;

    QWidget* P_Result;
    QLabel* L_ScanProgress;
    QLabel* L_Num_Slave;
    QLabel* L_AvailableDevice;
    DeviceListView* LB_AvailableDevice;
    QTreeView* TV_ScanResult;

    QWidget* P_Bottom;
    QPushButton* Btn_StartScan;
    QPushButton* Btn_StopScan;
    QPushButton* Btn_AbortScan;
    QPushButton* Btn_NewScan;
    QPushButton* Btn_SaveConf;
    QPushButton* Btn_SaveConfManual;

    QTimer* T_InScan;

public slots:
    void done(int r) override;

private:
    void build_options();
    void build_result();
    void build_buttons();
    void set_view(View v);
    // The converter's address and its M-Bus line from the configuration's ParGen.xml.
    void read_configuration();
    // Whether the user, who answered No to adding to the file, confirms losing the network it holds.
    bool replacing_confirmed();
    void clear_result();
    void show_result();
    // The options as the controls hold them.
    scan::ScanFields scan_fields() const;
    void show_progress(std::uint64_t scan, const scan::ScanProgress& progress);
    void set_engine_running(bool run);
    void pause_when_idle();

    View view_ = View::Options;
    ScanResultModel* model_;
    QTimer* idle_watch_; // pauses the engine once a scan aborted on closing has ended
    std::uint64_t scan_number_ = 0;
    std::string scan_address_; // the converter's address the last scan tried
    bool closed_ = true;
    bool engine_running_ = false;

    // Declared last: the thread stops first, before the engine and what it works on go.
    scan::ScannedMeterList slaves_;
    platform::UdpTransport transport_;
    scan::ScaledClock clock_;
    scan::ScanEngine engine_;
    std::unique_ptr<scan::ScanThread> thread_;
};

} // namespace gw
