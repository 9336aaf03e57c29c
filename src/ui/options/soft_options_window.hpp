#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/lang/language_list.hpp"
#include "platform/qt/http_get.hpp"
#include "ui/kit/gw_dialog.hpp"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace gw {

// Software Options: the language, the update check and two table conveniences. A picked language
// shows at once in every window; the settings change only on OK.
class SoftOptionsWindow final : public ui::GwDialog {
    Q_OBJECT
public:
    static constexpr int SlotsPerPage = 6;

    explicit SoftOptionsWindow(AppContext& ctx, QWidget* parent = nullptr);

    // The main window's Change_Language, run when a language is picked.
    void set_change_language(std::function<void()> change_language) {
        change_language_ = std::move(change_language);
    }

    void on_show() override;
    void Set_Lang() override;

    void Update_Lang_Page(int Num_Page);
    void page_clicked(QObject* sender); // Previous and Next
    void LangClick(int slot);           // the picture or name of slot 1 to 6
    void Update_CheckBox();
    void ok_clicked();
    void check_update_clicked();
    bool Check_Version(); // waits for the version service, at most version_timeout_ms
    void check_update_link_clicked(const QString& Link);

    int page_count() const {
        return (static_cast<int>(SL_Languages.size()) + SlotsPerPage - 1) / SlotsPerPage;
    }

    std::vector<LanguageEntry> SL_Languages;
    int Show_Page = 1;
    std::string Language_In_Use;
    int version_timeout_ms = HttpGet::DefaultTimeoutMs;

private:
    QTabWidget* PC_Options;
    QWidget* TS_Language;
    QWidget* TS_Con_Options;
    QWidget* TS_Soft_Settings;
    QLabel* L_Sel_Lang;
    QLabel* I_L[SlotsPerPage + 1]; // I_L1 .. I_L6 at 1..6
    QLabel* L_L[SlotsPerPage + 1]; // L_L1 .. L_L6 at 1..6
    QLabel* L_Page_Lang;
    QPushButton* Btn_Prev;
    QPushButton* Btn_Next;
    QCheckBox* CB_En_Con;
    QCheckBox* CB_Update;
    QPushButton* Btn_Check_Update;
    QLabel* LL_Check_Update;
    QCheckBox* CB_Soft_Set_Jump_Table;
    QCheckBox* CB_DoubleClick_Auto_Size;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

    void show_selection_and_page();

    std::function<void()> change_language_;
};

} // namespace gw
