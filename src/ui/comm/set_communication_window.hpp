#pragma once

#include <array>
#include <vector>

#include "core/comm/pargen.hpp"
#include "ui/kit/gw_dialog.hpp"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace gw {

// Set Communication: edits ParGen.xml of the open configuration. One column of groups, each of which
// collapses to its title line; which groups show follows the BACnet variant.
class SetCommunicationWindow final : public ui::GwDialog {
    Q_OBJECT
public:
    explicit SetCommunicationWindow(AppContext& ctx, QWidget* parent = nullptr);

    // Loads ParGen.xml (defaults when missing). A document that is not well-formed is reported and the
    // window does not open, so that OK cannot replace the user's file.
    void on_show() override;
    void on_activate();
    void Set_Lang() override;

    void ok_clicked();
    void cancel_clicked();
    void type_changed();
    void collapse_group(QGroupBox* group);
    void expand_group(QGroupBox* group);

    // The controls as a document value, and the reverse.
    ParGen values() const;
    void show_values(const ParGen& p);

    bool edited = false;
    bool GB_BACnet_Visible = true;
    bool GB_BACnet_Serial_Visible = true;
    bool GB_BACnet_Type_Visible = true;
    bool GB_MBus_Visible = true;
    bool GB_Eth2_Visible = true;

protected:
    bool event(QEvent* e) override;
    // Escape is Cancel, with its question; the close box closes without one.
    void cancel_by_escape() override { cancel_clicked(); }

private:
    QGroupBox* GB_BACnet_Type;
    QLabel* L_Type;
    QComboBox* CB_Type;

    QGroupBox* GB_BACnet;
    QLabel* L_IP;
    std::array<QLineEdit*, 4> E_IP;
    QLabel* L_SM;
    std::array<QLineEdit*, 4> E_SM;
    QCheckBox* CB_EN_GAT;
    std::array<QLineEdit*, 4> E_GAT;
    QLabel* L_Port;
    QLineEdit* E_Port;
    QLabel* L_Name_Sta;
    QLineEdit* E_Name_Sta;
    QLabel* L_Dev_Ide;
    QLineEdit* E_Dev_Ide;
    QCheckBox* CB_Desc_Chars_Limit;
    QCheckBox* CB_EN_BBMD;
    QCheckBox* CB_EN_FDR;

    QGroupBox* GB_BACnet_Serial;
    QLabel* L_Ser_Baudrate;
    QComboBox* CB_Ser_Baudrate;
    QLabel* L_Ser_Parity;
    QComboBox* CB_Ser_Parity;
    QLabel* L_Ser_Name_Sta;
    QLineEdit* E_Ser_Name_Sta;
    QLabel* L_Ser_ID;
    QLineEdit* E_Ser_ID;
    QLabel* L_Ser_Max_Master;
    QLineEdit* E_Ser_Max_Master;
    QLabel* L_Ser_Max_Info_Frames;
    QLineEdit* E_Ser_Max_Info_Frames;
    QLabel* L_Ser_Dev_Ide;
    QLineEdit* E_Ser_Dev_Ide;
    QLabel* L_Ser_Network;
    QLineEdit* E_Ser_Network;
    QCheckBox* CB_Ser_Desc_Chars_Limit;

    QGroupBox* GB_MBus;
    QLabel* L_Meter_Baud;
    QComboBox* CB_Meter_Baud;
    QLabel* L_Meter_Par;
    QComboBox* CB_Meter_Par;
    QLabel* L_Req_Delay;
    QLineEdit* E_Req_Delay;
    QLabel* L_NS_Error_Code;
    QLineEdit* E_NS_Error_Code;
    QCheckBox* CB_Use_Fix_C_Field;
    QComboBox* CB_Fix_C_Field_Value;
    QLabel* L_Ext_TimeOut;
    QLineEdit* E_Ext_TimeOut;
    QCheckBox* CB_Reset_24H;

    QGroupBox* GB_Eth2;
    QLabel* L_Eth2_IP;
    std::array<QLineEdit*, 4> E_Eth2_IP;
    QLabel* L_Eth2_SM;
    std::array<QLineEdit*, 4> E_Eth2_SM;
    QCheckBox* CB_Eth2_EN_GAT;
    std::array<QLineEdit*, 4> E_Eth2_GAT;

    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

    // A group that folds to its title line.
    struct Fold {
        QGroupBox* group;
        QToolButton* collapse;
        QToolButton* expand;
        bool* expanded;
        int reexpand_height; // given on expand before the layout runs; 0: the layout decides alone
    };

    QGroupBox* make_group(const char* name, const char* suffix, bool* expanded, int reexpand_height);
    void build_bacnet_ip();
    void build_bacnet_serial();
    void build_mbus();
    void build_eth2();
    void watch_changes();
    void arrange_groups();
    Fold& fold_of(QGroupBox* group);

    std::vector<Fold> folds_;
};

} // namespace gw
