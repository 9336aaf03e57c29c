/*
 * Drives the options fixture's main window to check the about box and the main window's child
 * windows. The about box must keep its fixed label texts, bold and underlined fonts and logo under
 * a German language file. A click on the logo and one on the address label must each open the
 * product page once. The second test checks the creation order of the window-type children and
 * that the options window is refreshed on a change of language.
 */
#include <algorithm>

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/common/product.hpp"
#include "ui/options/about_window.hpp"
#include "core/options/web_addresses.hpp"
#include "options_fixture.hpp"
#include "support/modal.hpp"

namespace {

using gw::test::control;

// The fixture supplies write_language, write_settings, start, click_main, the main window w and
// the recorded urls used unqualified below.
struct AboutTest : gw::test::OptionsFixture {};

TEST_F(AboutTest, FixedTextsLogoAndLinks) {
    // A language that translates a string shows that the about texts stay in English anyway.
    write_language("Deutsch", "STR38 =Optionen\r\n");
    gw::Settings s;
    s.LanguageName = "Deutsch";
    write_settings(s);
    start();
    auto* about = static_cast<gw::AboutWindow*>(w->dialogs().About);

    // The first callback opens the box, and the second gets the modal widget while it is shown;
    // the OK click ends the dialog.
    gw::test::answer_modal([&] { click_main("Btn_Info"); },
                           [&](QWidget* modal) {
                               ASSERT_EQ(modal, about);
                               EXPECT_EQ(about->size(), QSize(406, 148));
                               EXPECT_EQ(about->windowTitle(), "About...");
                               const std::pair<const char*, const char*> texts[] = {
                                   {"Label1", "Software Gatewright "},
                                   {"Label2", "M-Bus / BACnet - Converter"},
                                   {"Label6", "Software Code : "},
                                   {"Label9", "CFG4011"},
                                   {"Label3", "Version :"},
                                   {"Label10", "1.612"},
                                   {"Label8", "Document Code :"},
                                   {"Label12", "DOC4011"},
                               };
                               for (auto [name, expected] : texts)
                                   EXPECT_EQ(control<QLabel>(about, name)->text(), expected) << name;
                               EXPECT_TRUE(control<QLabel>(about, "Label1")->font().bold());
                               EXPECT_EQ(control<QLabel>(about, "Label4")->text().toStdString(),
                                         gw::product::MakerHost);
                               EXPECT_TRUE(control<QLabel>(about, "Label4")->font().underline());
                               EXPECT_FALSE(control<QLabel>(about, "Image2")->pixmap().isNull());

                               // These two clicks must produce the two recorded openings checked
                               // after the dialog has closed.
                               QTest::mouseClick(control<QLabel>(about, "Image2"), Qt::LeftButton);
                               QTest::mouseClick(control<QLabel>(about, "Label4"), Qt::LeftButton);
                               control<QPushButton>(about, "Btn_OK")->click();
                           });
    EXPECT_EQ(urls.opened, (std::vector<std::string>{gw::product_page_url(), gw::product_page_url()}));
    // The page address ends with the software code that Label9 shows.
    EXPECT_TRUE(gw::product_page_url().ends_with("/HOME/default.asp?frompg=CFG4011"));
}

TEST_F(AboutTest, WindowsCreatedOnceInTheFixedOrder) {
    start();
    // The modal windows are children of the main window in the order they were created.
    std::vector<std::string> order;
    // Only widgets that are windows are kept; plain child widgets and non-widget objects are
    // skipped.
    for (QObject* child : w->children())
        if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow())
            order.push_back(child->objectName().toStdString());
    // at yields the index, or order.size() when the name is absent; the two ASSERT_LT calls rule
    // that out for TFAbout and TFSoftOptions.
    auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    ASSERT_LT(at("TFAbout"), static_cast<long>(order.size()));
    ASSERT_LT(at("TFSoftOptions"), static_cast<long>(order.size()));
    EXPECT_LT(at("TFOpenConf"), at("TFAbout"));
    EXPECT_LT(at("TFAbout"), at("TFParGen"));
    EXPECT_LT(at("TFBACnet_Eng_Unit"), at("TFSoftOptions"));
    EXPECT_LT(at("TFSoftOptions"), at("TFBACnet_BDT"));
    // The options window must be created exactly once.
    EXPECT_EQ(std::count(order.begin(), order.end(), "TFSoftOptions"), 1);

    // The options window follows a change of language; the about box keeps its fixed texts.
    const auto refreshed = w->dialogs().language_refresh_order();
    // The options window must be among the dialogs refreshed when the language changes.
    EXPECT_NE(std::find(refreshed.begin(), refreshed.end(), w->dialogs().SoftOptions), refreshed.end());
}

} // namespace
