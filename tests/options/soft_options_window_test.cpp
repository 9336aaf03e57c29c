/*
 * Tests the options window through the main window. The language page shows one slot per .lng file
 * plus the built-in English, six to a page with Prev and Next. Picking a slot asks a question and
 * swaps the texts of every window at once. OK writes the settings file and starts or stops the
 * update timer, while Cancel keeps the texts but not the setting. The update button asks a
 * LocalHttpServer for the version and shows a link only for a newer one.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/lang/language_file.hpp"
#include "core/options/web_addresses.hpp"
#include "local_http_server.hpp"
#include "options_fixture.hpp"
#include "support/modal.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::control;

// Slot controls are named by number, so the helpers build each name from the slot index.
struct SoftOptionsTest : gw::test::OptionsFixture {
    // The flag and the name of a language slot (1 to 6).
    QLabel* slot_flag(int slot) const { return in_options<QLabel>(("I_L" + std::to_string(slot)).c_str()); }
    QLabel* slot_name(int slot) const { return in_options<QLabel>(("L_L" + std::to_string(slot)).c_str()); }
    std::vector<std::string> shown_slots() const {
        std::vector<std::string> names;
        for (int slot = 1; slot <= 6; ++slot) {
            const bool picture = !slot_flag(slot)->isHidden();
            // A slot's flag and name are shown or hidden together; a mismatch fails the test at
            // that slot.
            EXPECT_EQ(picture, !slot_name(slot)->isHidden()) << slot;
            if (picture) names.push_back(slot_name(slot)->text().toStdString());
        }
        return names;
    }
    QRgb flag_colour(int slot) const {
        const QPixmap pm = slot_flag(slot)->pixmap();
        // A missing picture gives 0, which differs from any opaque fill colour, so "no picture"
        // and a colour can be told apart.
        return pm.isNull() ? 0 : pm.toImage().pixel(0, 0);
    }
    std::string page_label() const { return in_options<QLabel>("L_Page_Lang")->text().toStdString(); }

    // German texts for the question and the windows.
    void write_deutsch() {
        // UTF-8 with its mark; pilcrows keep the trailing blanks.
        write_language(
            "Deutsch",
            "\xEF\xBB\xBFSTR15 =Neue Konfiguration\r\nSTR40 =Sprache\r\n"
            "STR42 =\xC2\xB6Gew\xC3\xA4hlte Sprache : \xC2\xB6\r\nSTR43 =\xC2\xB6Seite \xC2\xB6\r\n"
            "STR25 =Neue Konfiguration anlegen\r\n");
    }
    // Picks the language named `name` on the first page, answering the question with `answer`.
    void pick(const std::string& name, gw::Answer answer) {
        for (int slot = 1; slot <= 6; ++slot)
            if (slot_name(slot)->text().toStdString() == name && !slot_name(slot)->isHidden()) {
                // The answer is queued before the click because the question is asked inside the
                // click handler.
                prompts.answers.push_back(answer);
                QTest::mouseClick(slot_name(slot), Qt::LeftButton);
                return;
            }
        // No visible slot carries the name, which is reported as a failure rather than passing
        // over it silently.
        ADD_FAILURE() << "no slot shows " << name;
    }
};

TEST_F(SoftOptionsTest, SevenLanguagesMakeTwoPages) {
    // Seven files, one more than a page holds. The listing ignores case, which is why lower-case
    // "deutsch" falls between Dansk and English.
    for (const char* name : {"Italiano", "English", "deutsch", "Espanol", "Cesky", "Francais", "Dansk"})
        write_language(name);
    write_flag("Italiano", Qt::red);
    write_flag("DefaultFlag", Qt::blue);
    start();
    options()->on_show();

    // No settings file was written, so English is the selected language.
    EXPECT_EQ(in_options<QLabel>("L_Sel_Lang")->text().toStdString(), "Selected Language : English");
    EXPECT_EQ(shown_slots(),
              (std::vector<std::string>{"Cesky", "Dansk", "deutsch", "English", "Espanol", "Francais"}));
    EXPECT_EQ(page_label(), "Page 1 / 2");
    EXPECT_TRUE(in_options<QPushButton>("Btn_Prev")->isHidden());
    EXPECT_FALSE(in_options<QPushButton>("Btn_Next")->isHidden());
    // Slot 1 on page 1 is Cesky, which has no flag of its own and so shows DefaultFlag.bmp.
    EXPECT_EQ(flag_colour(1), QColor(Qt::blue).rgb()); // the default flag

    click_options("Btn_Next");
    EXPECT_EQ(shown_slots(), std::vector<std::string>{"Italiano"});
    EXPECT_EQ(page_label(), "Page 2 / 2");
    EXPECT_FALSE(in_options<QPushButton>("Btn_Prev")->isHidden());
    EXPECT_TRUE(in_options<QPushButton>("Btn_Next")->isHidden());
    EXPECT_EQ(flag_colour(1), QColor(Qt::red).rgb()); // its own flag

    // Calling page_clicked directly gets past the hidden button, showing that Show_Page itself is
    // kept in range: Next on 2 stays at 2 and Prev on 1 stays at 1.
    options()->page_clicked(in_options<QPushButton>("Btn_Next")); // no third page
    EXPECT_EQ(options()->Show_Page, 2);
    click_options("Btn_Prev");
    EXPECT_EQ(page_label(), "Page 1 / 2");
    EXPECT_EQ(shown_slots().size(), 6u);
    options()->page_clicked(in_options<QPushButton>("Btn_Prev")); // no page 0
    EXPECT_EQ(options()->Show_Page, 1);

    // Without the default flag a language has no picture; every show reads the folder again.
    fs::remove(home / "LANGUAGE" / "DefaultFlag.bmp");
    options()->on_show();
    // on_show reads the folder again, so the removed default flag is missed on the next show.
    EXPECT_EQ(slot_flag(1)->pixmap().isNull(), true);
}

TEST_F(SoftOptionsTest, WithoutLanguageFilesEnglishAloneIsOffered) {
    start();
    options()->on_show();
    // With no files the list still holds English, so there is one page and both page buttons are
    // hidden.
    EXPECT_EQ(shown_slots(), std::vector<std::string>{"English"});
    EXPECT_TRUE(in_options<QPushButton>("Btn_Prev")->isHidden());
    EXPECT_TRUE(in_options<QPushButton>("Btn_Next")->isHidden());
    EXPECT_EQ(page_label(), "Page 1 / 1");
}

// The built-in English needs no file: after another language it can be picked again, and is stored.
TEST_F(SoftOptionsTest, EnglishCanBePickedBackWithoutItsFile) {
    write_deutsch();
    gw::Settings s;
    s.LanguageName = "Deutsch";
    write_settings(s);
    start();
    // The stored language is applied at start, so the main window already shows the German text.
    ASSERT_EQ(in_main<QPushButton>("Btn_New")->text(), "Neue Konfiguration");

    gw::test::answer_modal([&] { click_main("Btn_Opz"); },
                           [this](QWidget*) {
                               EXPECT_EQ(shown_slots(), (std::vector<std::string>{"Deutsch", "English"}));
                               pick("English", gw::Answer::Yes);
                               // Yes applies the English texts at once, before OK is pressed.
                               EXPECT_EQ(in_main<QPushButton>("Btn_New")->text(), "New Configuration");
                               EXPECT_EQ(in_options<QLabel>("L_Sel_Lang")->text().toStdString(),
                                         "Selected Language : English");
                               click_options("Btn_OK");
                           });
    EXPECT_TRUE(prompts.errors().empty());
    // OK stores English in the file even though no English.lng exists.
    EXPECT_EQ(gw::read_settings(home / "Gatewright.xml")->LanguageName, "English");
}

TEST_F(SoftOptionsTest, PickThenCancelKeepsTheNewTextsButNotTheSetting) {
    write_language("English");
    write_deutsch();
    start();

    gw::test::answer_modal(
        [&] { click_main("Btn_Opz"); },
        [this](QWidget* modal) {
            ASSERT_EQ(modal, options());
            // No keeps English in use, so the second pick asks the same question again; the prompt
            // texts checked below show it twice.
            pick("Deutsch", gw::Answer::No); // No: nothing changes
            EXPECT_EQ(options()->Language_In_Use, "English");
            EXPECT_EQ(in_main<QPushButton>("Btn_New")->text(), "New Configuration");

            pick("Deutsch", gw::Answer::Yes);
            EXPECT_EQ(options()->Language_In_Use, "Deutsch");
            // The main window, the new project dialog and the options window itself change
            // together.
            EXPECT_EQ(in_main<QPushButton>("Btn_New")->text(), "Neue Konfiguration"); // every window at once
            EXPECT_EQ(w->dialogs().New_Project->windowTitle(), "Neue Konfiguration anlegen");
            EXPECT_EQ(in_options<QTabWidget>("PC_Options")->tabText(0), "Sprache");
            EXPECT_EQ(in_options<QLabel>("L_Sel_Lang")->text().toStdString(),
                      "Gew\xC3\xA4hlte Sprache : Deutsch");
            EXPECT_EQ(page_label(), "Seite 1 / 1");
            click_options("Btn_Cancel");
        });

    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"Do you want to change the Language from English to Deutsch?",
                                        "Do you want to change the Language from English to Deutsch?"}));
    // Cancel leaves the stored setting at English and writes no file, yet the German texts stay on
    // screen.
    EXPECT_EQ(state.settings.LanguageName, "English");
    EXPECT_FALSE(fs::exists(home / "Gatewright.xml"));                        // nothing written
    EXPECT_EQ(in_main<QPushButton>("Btn_New")->text(), "Neue Konfiguration"); // for the rest of the run

    // The next showing starts from the stored language.
    options()->on_show();
    // on_show starts from the stored setting, not from the last pick.
    EXPECT_EQ(options()->Language_In_Use, "English");
}

TEST_F(SoftOptionsTest, PickThenOkStoresAndWritesTheLanguage) {
    write_deutsch();
    // Gone.lng exists when the list is read so that it is offered; it is removed inside the dialog
    // below.
    write_language("Gone");
    start();
    gw::test::answer_modal([&] { click_main("Btn_Opz"); },
                           [this](QWidget*) {
                               pick("Deutsch", gw::Answer::Yes);
                               click_options("Btn_OK");
                           });
    EXPECT_EQ(state.settings.LanguageName, "Deutsch");
    EXPECT_EQ(gw::read_settings(home / "Gatewright.xml")->LanguageName, "Deutsch");

    // A language whose file went after the list was read: the English texts, and the pick is stored.
    gw::test::answer_modal([&] { click_main("Btn_Opz"); },
                           [this](QWidget*) {
                               fs::remove(home / "LANGUAGE" / "Gone.lng");
                               // By now the file is gone, so the texts fall back to English, but
                               // OK still stores the name Gone.
                               pick("Gone", gw::Answer::Yes);
                               EXPECT_EQ(in_main<QPushButton>("Btn_New")->text(), "New Configuration");
                               click_options("Btn_OK");
                           });
    EXPECT_EQ(gw::read_settings(home / "Gatewright.xml")->LanguageName, "Gone");
}

TEST_F(SoftOptionsTest, ConnectionBoxesAndSettingsReachTheFileOnOk) {
    gw::Settings s;
    s.EnableInternet = true;
    s.EnableUpdate = true;
    write_settings(s);
    start();
    // With both options set in the file, the timer is already running before the dialog opens.
    ASSERT_TRUE(in_main<QTimer>("Timer_Update")->isActive());

    gw::test::answer_modal(
        [&] { click_main("Btn_Opz"); },
        [this](QWidget*) {
            gw::SoftOptionsWindow* o = options();
            EXPECT_EQ(control<QTabWidget>(o, "PC_Options")->currentWidget(),
                      control<QWidget>(o, "TS_Language"));
            // No check has run yet, so the result label is hidden.
            EXPECT_TRUE(control<QLabel>(o, "LL_Check_Update")->isHidden());
            EXPECT_EQ(control<QTabWidget>(o, "PC_Options")->tabText(2), "Software Settings");
            EXPECT_TRUE(control<QCheckBox>(o, "CB_Update")->isEnabled());
            EXPECT_TRUE(control<QPushButton>(o, "Btn_Check_Update")->isEnabled());

            // Unchecking Enable Internet Connection disables the two below, which keep their state.
            control<QCheckBox>(o, "CB_En_Con")->click();
            EXPECT_FALSE(control<QCheckBox>(o, "CB_Update")->isEnabled());
            EXPECT_TRUE(control<QCheckBox>(o, "CB_Update")->isChecked());
            EXPECT_FALSE(control<QPushButton>(o, "Btn_Check_Update")->isEnabled());
            control<QCheckBox>(o, "CB_En_Con")->click();
            EXPECT_TRUE(control<QCheckBox>(o, "CB_Update")->isEnabled());
            EXPECT_TRUE(control<QPushButton>(o, "Btn_Check_Update")->isEnabled());
            control<QCheckBox>(o, "CB_Update")->click(); // unchecked: nothing to check on demand
            EXPECT_FALSE(control<QPushButton>(o, "Btn_Check_Update")->isEnabled());
            control<QCheckBox>(o, "CB_Update")->click();
            // Leaves Internet off and Update checked for OK.
            control<QCheckBox>(o, "CB_En_Con")->click();

            control<QCheckBox>(o, "CB_Soft_Set_Jump_Table")->click();
            control<QCheckBox>(o, "CB_DoubleClick_Auto_Size")->click();
            control<QPushButton>(o, "Btn_OK")->click();
        });

    const gw::Settings stored = gw::read_settings(home / "Gatewright.xml").value();
    EXPECT_FALSE(stored.EnableInternet);
    EXPECT_TRUE(stored.EnableUpdate); // checked while disabled still counts
    EXPECT_TRUE(stored.EnableJumpFieldTables);
    EXPECT_TRUE(stored.DoubleClickAutoSize);
    // With Internet off, OK stops the timer.
    EXPECT_FALSE(in_main<QTimer>("Timer_Update")->isActive());

    // Enabled again: the timer runs again.
    gw::test::answer_modal([&] { click_main("Btn_Opz"); },
                           [this](QWidget*) {
                               in_options<QCheckBox>("CB_En_Con")->click();
                               click_options("Btn_OK");
                           });
    EXPECT_TRUE(in_main<QTimer>("Timer_Update")->isActive());
    EXPECT_TRUE(gw::read_settings(home / "Gatewright.xml")->EnableInternet);
}

TEST_F(SoftOptionsTest, CheckAvailableUpdateAsksTheVersionService) {
    start();
    // Set in the in-memory settings before on_show, so the window is shown with both options on
    // without writing a file.
    state.settings.EnableInternet = state.settings.EnableUpdate = true;
    options()->on_show();
    // A short time-out keeps the silent-server case quick.
    options()->version_timeout_ms = 300;
    const std::string link =
        "<a href=\"" + gw::download_page_url() + "\">New Version Available. Click Here for more Details</a>";
    const std::string none = "No Update Available";

    struct Case {
        const char* reply; // nullptr: a server that never answers
        const std::string& shown;
    };
    // The link appears only for a version above 1.612: 1.613 and 2.000 give it, while 1.612 and
    // 0.000 do not. Lower-case "ver." is still read. An empty body, malformed text and a silent
    // server all count as no update.
    const Case cases[] = {
        {"VER. 1.612", none}, {"VER. 1.613", link}, {"ver. 2.000", link},         {"VER. 0.000", none},
        {"", none},           {"VER 1,700", none},  {"<html>1.700</html>", none}, {nullptr, none},
    };
    for (const Case& c : cases) {
        gw::test::LocalHttpServer server;
        if (c.reply)
            server.reply_body(c.reply);
        else
            server.never_answer();
        gw::test::ScopedVersionUrl at(server.url());
        // Hiding the label before each click shows that every click shows it again.
        in_options<QLabel>("LL_Check_Update")->hide();
        click_options("Btn_Check_Update");
        // Checked straight after the click with no wait, so the on-demand check has finished by
        // the time click returns.
        EXPECT_FALSE(in_options<QLabel>("LL_Check_Update")->isHidden());
        EXPECT_EQ(in_options<QLabel>("LL_Check_Update")->text().toStdString(), c.shown)
            << (c.reply ? c.reply : "silent");
        // Each case has a fresh server, so exactly one request per click.
        EXPECT_EQ(server.requests.size(), 1u);
    }
    {
        gw::test::ScopedVersionUrl at(gw::test::absent_server_url());
        click_options("Btn_Check_Update");
        EXPECT_EQ(in_options<QLabel>("LL_Check_Update")->text().toStdString(), none);
    }
    // A failed check shows no message box, only the "No Update Available" text.
    EXPECT_TRUE(prompts.shown.empty()); // failures show nothing

    // The link opens the download page and nothing else.
    emit in_options<QLabel>("LL_Check_Update")
        ->linkActivated(QString::fromStdString(gw::download_page_url()));
    // Any address other than the download page is ignored, so only one URL is opened.
    emit in_options<QLabel>("LL_Check_Update")->linkActivated(QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(urls.opened, std::vector<std::string>{gw::download_page_url()});
}

TEST_F(SoftOptionsTest, UpdateLinkShowsLanguageTextsAsPlainText) {
    // This English file gives STR52, the link text, markup characters of its own.
    write_language("English", "STR52 =<img src=x>New & improved\r\n");
    start();
    gw::test::LocalHttpServer server;
    server.reply_body("VER. 9.999");
    gw::test::ScopedVersionUrl at(server.url());
    state.settings.EnableInternet = state.settings.EnableUpdate = true;
    options()->on_show();
    click_options("Btn_Check_Update");
    EXPECT_EQ(in_options<QLabel>("LL_Check_Update")->text().toStdString(),
              "<a href=\"" + gw::download_page_url() + "\">&lt;img src=x&gt;New &amp; improved</a>");
}

} // namespace
