/*
 * Edits the software options on three tabs: language, internet connection with update check, and
 * two table settings. on_show copies the settings from ctx_.state into the widgets and rereads the
 * language list. Picking a language loads its texts at once and runs the change callback, but the
 * settings are written only in ok_clicked, so Cancel leaves the stored language name unchanged.
 * Languages show six at a time; Show_Page and SL_Languages map a clicked slot of I_L and L_L (used
 * at 1 to 6) to a list entry.
 */
#include "ui/options/soft_options_window.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include "core/common/paths.hpp"
#include "core/lang/language_file.hpp"
#include "core/options/version_check.hpp"
#include "core/options/web_addresses.hpp"
#include "ui/kit/click_label.hpp"
#include "ui/kit/window_kit.hpp"
#include "ui/options/update_link.hpp"

namespace gw {

using namespace ui;

namespace {

constexpr int ClientWidth = 400;
constexpr int ClientHeight = 380;
constexpr int FlagSize = 48;
// Left edges of the two slot columns: slots 1 to 3 use the first, slots 4 to 6 the second.
constexpr int SlotColumnLeft[2] = {12, 196};
constexpr int SlotTop = 34;
constexpr int SlotStep = 56;
constexpr int NameLeft = FlagSize + 8;
constexpr int NameWidth = 120;

QCheckBox* check_box(QWidget* page, const char* name, int left, int top) {
    QCheckBox* b = make<QCheckBox>(page, name);
    // Each box runs to x = 360, so an indented box at left 32 is 328 wide.
    place(b, left, top, 360 - left, 19);
    return b;
}

} // namespace

SoftOptionsWindow::SoftOptionsWindow(AppContext& ctx, QWidget* parent) : GwDialog(ctx, parent) {
    setObjectName(QStringLiteral("TFSoftOptions"));
    make_titled_window(ClientWidth, ClientHeight);

    PC_Options = make<QTabWidget>(this, "PC_Options");
    place(PC_Options, 8, 77, ClientWidth - 16, 258);
    TS_Language = make<QWidget>(PC_Options, "TS_Language");
    TS_Con_Options = make<QWidget>(PC_Options, "TS_Con_Options");
    TS_Soft_Settings = make<QWidget>(PC_Options, "TS_Soft_Settings");
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());

    // Language page: the selection, six slots in two columns, the page and its buttons.
    L_Sel_Lang = make<QLabel>(TS_Language, "L_Sel_Lang");
    place(L_Sel_Lang, 12, 10, 350, 16);
    // The column is (slot - 1) / 3 and the row is (slot - 1) % 3. For example, slot 5 lands in
    // column 1 (left 196), row 1, at top 34 + 56 = 90.
    for (int slot = 1; slot <= SlotsPerPage; ++slot) {
        const int left = SlotColumnLeft[(slot - 1) / 3];
        const int top = SlotTop + ((slot - 1) % 3) * SlotStep;
        const std::string n = std::to_string(slot);
        auto* picture = make<ClickLabel>(TS_Language, ("I_L" + n).c_str());
        picture->setScaledContents(true);
        picture->setCursor(Qt::PointingHandCursor);
        place(picture, left, top, FlagSize, FlagSize);
        auto* label = make<ClickLabel>(TS_Language, ("L_L" + n).c_str());
        label->setCursor(Qt::PointingHandCursor);
        // The name is centred on the flag vertically: top + (48 - 16) / 2 = top + 16.
        place(label, left + NameLeft, top + (FlagSize - 16) / 2, NameWidth, 16);
        I_L[slot] = picture;
        L_L[slot] = label;
        // A slot's picture and its name both call LangClick, with the slot number captured by
        // value.
        connect(picture, &ClickLabel::clicked, this, [this, slot] { LangClick(slot); });
        connect(label, &ClickLabel::clicked, this, [this, slot] { LangClick(slot); });
    }
    // Index 0 is never used; it is nulled so it holds no indeterminate pointer.
    I_L[0] = L_L[0] = nullptr;
    Btn_Prev = make<QPushButton>(TS_Language, "Btn_Prev");
    place(Btn_Prev, 12, 200, 90, 25);
    L_Page_Lang = make<QLabel>(TS_Language, "L_Page_Lang");
    L_Page_Lang->setAlignment(Qt::AlignCenter);
    place(L_Page_Lang, 110, 204, 156, 16);
    Btn_Next = make<QPushButton>(TS_Language, "Btn_Next");
    place(Btn_Next, 274, 200, 90, 25);
    // Both buttons go through page_clicked, which tells them apart by the pointer passed.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { page_clicked(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { page_clicked(Btn_Next); });

    // Connection page.
    CB_En_Con = check_box(TS_Con_Options, "CB_En_Con", 12, 14);
    CB_Update = check_box(TS_Con_Options, "CB_Update", 32, 38);
    Btn_Check_Update = make<QPushButton>(TS_Con_Options, "Btn_Check_Update");
    place(Btn_Check_Update, 12, 76, 180, 28);
    LL_Check_Update = make<QLabel>(TS_Con_Options, "LL_Check_Update");
    LL_Check_Update->setTextFormat(Qt::RichText);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    place(LL_Check_Update, 12, 116, 350, 16);
    // The result label stays hidden until a check has run.
    LL_Check_Update->hide();
    connect(Btn_Check_Update, &QPushButton::clicked, this, &SoftOptionsWindow::check_update_clicked);
    // A clicked link is tested again in check_update_link_clicked before anything opens.
    connect(LL_Check_Update, &QLabel::linkActivated, this, &SoftOptionsWindow::check_update_link_clicked);

    // Software settings page; its texts are fixed.
    CB_Soft_Set_Jump_Table = check_box(TS_Soft_Settings, "CB_Soft_Set_Jump_Table", 12, 14);
    CB_Soft_Set_Jump_Table->setText(
        QStringLiteral("Jump into next field in the tables by pressing the Enter Key"));
    CB_DoubleClick_Auto_Size = check_box(TS_Soft_Settings, "CB_DoubleClick_Auto_Size", 12, 38);
    CB_DoubleClick_Auto_Size->setText(QStringLiteral("Enable Auto Size of Table Columns by Double Click"));

    // Any click on a box recomputes which dependent controls are enabled.
    for (QCheckBox* b : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(b, &QCheckBox::clicked, this, &SoftOptionsWindow::Update_CheckBox);

    Btn_OK = make<QPushButton>(this, "Btn_OK");
    place(Btn_OK, 196, 343, 94, 28);
    Btn_OK->setDefault(true);
    Btn_Cancel = make<QPushButton>(this, "Btn_Cancel");
    place(Btn_Cancel, 298, 343, 94, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &SoftOptionsWindow::ok_clicked);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Lang();
}

void SoftOptionsWindow::Set_Lang() {
    setWindowTitle(qs(text(msg::OptionsTitle)));
    set_subject(text(msg::OptionsSubject));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), qs(text(msg::OptionsLanguageTab)));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), qs(text(msg::OptionsConnectionTab)));
    // The third tab's title stays English, like the texts on that page.
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), QStringLiteral("Software Settings"));
    Btn_Prev->setText(qs(text(msg::OptionsPrevious)));
    Btn_Next->setText(qs(text(msg::OptionsNext)));
    CB_En_Con->setText(qs(text(msg::OptionsEnableInternet)));
    CB_Update->setText(qs(text(msg::OptionsCheckUpdateAtStart)));
    Btn_Check_Update->setText(qs(text(msg::OptionsCheckUpdateNow)));
    Btn_OK->setText(qs(text(msg::OptionsOk)));
    Btn_Cancel->setText(qs(text(msg::OptionsCancel)));
}

void SoftOptionsWindow::on_show() {
    const AppState& st = ctx_.state;
    // Starts from the stored setting; only LangClick changes it, and ok_clicked writes it back.
    Language_In_Use = st.settings.LanguageName;

    // The list is reread on each opening, and paging restarts at page 1.
    SL_Languages = offered_languages(st.LanguageDir);
    Show_Page = 1;
    Update_Lang_Page(Show_Page);

    // Hides a result left over from an earlier opening.
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);

    CB_En_Con->setChecked(st.settings.EnableInternet);
    CB_Update->setChecked(st.settings.EnableUpdate);
    CB_Soft_Set_Jump_Table->setChecked(st.settings.EnableJumpFieldTables);
    CB_DoubleClick_Auto_Size->setChecked(st.settings.DoubleClickAutoSize);
    // Needed here because setChecked does not emit clicked, so the enabled states would otherwise
    // lag behind the loaded settings.
    Update_CheckBox();
}

void SoftOptionsWindow::show_selection_and_page() {
    L_Sel_Lang->setText(qs(text(msg::OptionsSelectedLanguage) + Language_In_Use));
    L_Page_Lang->setText(qs(text(msg::OptionsPage) + std::to_string(Show_Page) + text(msg::OptionsPageOf) +
                            std::to_string(page_count())));
}

void SoftOptionsWindow::Update_Lang_Page(int Num_Page) {
    const int pages = page_count();
    Show_Page = Num_Page;
    show_selection_and_page();
    Btn_Prev->setVisible(Num_Page != 1);
    // With no language at all there is no page to go to either.
    Btn_Next->setVisible(Num_Page < pages);

    // Index of the page's first language: page 2 starts at (2 - 1) * 6 = 6, so its slots show
    // entries 6 to 11.
    const std::size_t first = static_cast<std::size_t>(Num_Page - 1) * SlotsPerPage;
    for (int slot = 1; slot <= SlotsPerPage; ++slot) {
        const std::size_t i = first + static_cast<std::size_t>(slot - 1);
        // Slots past the list's end are hidden. With 8 languages, page 2 shows only slots 1 and 2.
        const bool shown = i < SL_Languages.size();
        I_L[slot]->setVisible(shown);
        L_L[slot]->setVisible(shown);
        if (!shown) continue;
        const LanguageEntry& lang = SL_Languages[i];
        L_L[slot]->setText(qs(lang.name));
        QPixmap flag;
        // A language with no flag path, or a flag file that fails to load, leaves the picture
        // empty instead of keeping the previous page's flag.
        if (!lang.flag.empty()) flag.load(QString::fromStdString(path_utf8(lang.flag)));
        if (flag.isNull())
            I_L[slot]->clear();
        else
            I_L[slot]->setPixmap(flag);
    }
}

void SoftOptionsWindow::page_clicked(QObject* sender) {
    if (sender == Btn_Next) {
        // Next advances only while a later page exists. With 8 languages page_count is (8 + 5) / 6
        // = 2, so page 2 stays put; the page is redrawn either way.
        if (page_count() >= Show_Page + 1) ++Show_Page;
    } else if (sender == Btn_Prev) {
        // Previous never goes below page 1.
        if (Show_Page - 1 >= 1) --Show_Page;
    }
    Update_Lang_Page(Show_Page);
}

void SoftOptionsWindow::LangClick(int slot) {
    // Ignores slot numbers outside 1 to 6.
    if (slot < 1 || slot > SlotsPerPage) return;
    const std::size_t i =
        static_cast<std::size_t>(Show_Page - 1) * SlotsPerPage + static_cast<std::size_t>(slot - 1);
    // A slot past the end of the list picks nothing.
    if (i >= SL_Languages.size()) return;
    const std::string picked = SL_Languages[i].name;
    // The user must confirm first; on No, neither the texts nor Language_In_Use change.
    if (!ctx_.prompts.confirm_yes_no(text(msg::OptionsChangeLanguageFrom) + Language_In_Use +
                                     text(msg::OptionsChangeLanguageTo) + picked +
                                     text(msg::OptionsChangeLanguageEnd)))
        return;

    Language_In_Use = picked;
    // The texts change now; the setting only on OK. A file gone meanwhile leaves the English texts.
    AppState& st = ctx_.state;
    // Reloads the language table in ctx_.state from the picked file and passes the result to
    // report.
    ctx_.prompts.report(load_language(st.LanguageTable, st.LanguageDir, picked));
    // With a callback, the main window redoes the texts; without one, only this window's texts are
    // redone.
    if (change_language_)
        change_language_();
    else
        Set_Lang();
    // Runs after the texts change, so the selection line and page label use the new language and
    // the picked name.
    show_selection_and_page();
}

void SoftOptionsWindow::Update_CheckBox() {
    // Checking for updates at start is offered only while internet is enabled.
    CB_Update->setEnabled(CB_En_Con->isChecked());
    // The button needs both boxes. With internet off and update ticked, CB_Update is disabled and
    // so is the button, though the box stays ticked.
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void SoftOptionsWindow::ok_clicked() {
    AppState& st = ctx_.state;
    st.settings.LanguageName = Language_In_Use;
    st.settings.EnableInternet = CB_En_Con->isChecked();
    st.settings.EnableUpdate = CB_Update->isChecked(); // checked while disabled still counts
    st.settings.EnableJumpFieldTables = CB_Soft_Set_Jump_Table->isChecked();
    st.settings.DoubleClickAutoSize = CB_DoubleClick_Auto_Size->isChecked();
    // The main window writes the settings and sets its timer when this window closes with OK.
    accept();
}

bool SoftOptionsWindow::Check_Version() {
    // The request blocks until a reply or the timeout, so a wait cursor shows meanwhile; it is
    // restored before the reply is examined.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<std::string> reply =
        http_get_blocking(qs(version_service_url_in_use()), version_timeout_ms);
    QApplication::restoreOverrideCursor();
    // A missing reply counts as no newer version.
    return reply && newer_version_in_reply(*reply);
}

void SoftOptionsWindow::check_update_clicked() {
    // A newer version shows a link to the download page; otherwise a no-update text is shown,
    // escaped because the label is rich text.
    if (Check_Version())
        LL_Check_Update->setText(update_link_html(text(msg::OptionsNewVersionLink)));
    else
        LL_Check_Update->setText(escaped_label_text(text(msg::OptionsNoUpdate)));
    LL_Check_Update->show();
}

void SoftOptionsWindow::check_update_link_clicked(const QString& Link) {
    // Any other link target is ignored.
    if (is_download_link(Link)) ctx_.urls.open(ss(Link));
}

} // namespace gw
