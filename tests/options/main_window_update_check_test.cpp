#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "core/options/web_addresses.hpp"
#include "local_http_server.hpp"
#include "options_fixture.hpp"

namespace {

using gw::test::LocalHttpServer;
using gw::test::wait_until;

struct BackgroundCheckTest : gw::test::OptionsFixture {
    void SetUp() override {
        gw::Settings s;
        s.EnableInternet = true;
        s.EnableUpdate = true;
        write_settings(s);
        start();
    }
    // Runs one background check against `server` and waits for its reply.
    void check_against(LocalHttpServer& server) {
        gw::test::ScopedVersionUrl at(server.url());
        w->update_timer_fired();
        EXPECT_TRUE(wait_until([&] { return !w->update_check_running(); }));
    }
};

TEST_F(BackgroundCheckTest, ShowsTheLinkWhileANewerVersionExists) {
    EXPECT_EQ(in_main<QTimer>("Timer_Update")->interval(), 60000);
    LocalHttpServer server;
    server.reply_body("VER. 1.613");
    {
        gw::test::ScopedVersionUrl at(server.url());
        w->update_timer_fired();
        // The window did not wait: the request is still out, and the next check is two hours away.
        EXPECT_TRUE(w->update_check_running());
        EXPECT_TRUE(server.requests.empty());
        EXPECT_TRUE(in_main<QTimer>("Timer_Update")->isActive());
        EXPECT_EQ(in_main<QTimer>("Timer_Update")->interval(), 7200000);
        EXPECT_TRUE(wait_until([&] { return !w->update_check_running(); }));
    }
    EXPECT_FALSE(in_main<QLabel>("LL_Update")->isHidden());
    EXPECT_EQ(in_main<QLabel>("LL_Update")->text().toStdString(),
              "<a href=\"" + gw::download_page_url() +
                  "\">New Version Available. Click Here for more Details</a>");

    // A later check that finds nothing newer hides it again; so do a silent server and an absent one.
    server.reply_body("VER. 1.612");
    check_against(server);
    EXPECT_TRUE(in_main<QLabel>("LL_Update")->isHidden());

    server.reply_body("ver. 2.000");
    check_against(server);
    EXPECT_FALSE(in_main<QLabel>("LL_Update")->isHidden());
    LocalHttpServer silent;
    silent.never_answer();
    w->update_check_timeout_ms = 300;
    check_against(silent);
    EXPECT_EQ(silent.requests.size(), 1u);
    EXPECT_TRUE(in_main<QLabel>("LL_Update")->isHidden());

    EXPECT_TRUE(in_main<QTimer>("Timer_Update")->isActive());
    EXPECT_EQ(in_main<QTimer>("Timer_Update")->interval(), 7200000);
    EXPECT_TRUE(prompts.shown.empty());
}

// OK in the options window leaves a running count-down as it is, and stops it when the check is turned off.
TEST_F(BackgroundCheckTest, OkKeepsTheCountDownOfARunningTimer) {
    QTimer* timer = in_main<QTimer>("Timer_Update");
    timer->setTimerType(Qt::PreciseTimer); // so that a restart shows in the remaining time
    timer->start();
    QTest::qWait(150);
    const int before = timer->remainingTime();
    ASSERT_LT(before, 60000 - 100);
    gw::test::answer_modal([&] { click_main("Btn_Opz"); }, [this](QWidget*) { click_options("Btn_OK"); });
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->remainingTime(), before);

    gw::test::answer_modal([&] { click_main("Btn_Opz"); },
                           [this](QWidget*) {
                               in_options<QCheckBox>("CB_Update")->click();
                               click_options("Btn_OK");
                           });
    EXPECT_FALSE(timer->isActive());
}

// A reply that arrives after the check was turned off shows nothing.
TEST_F(BackgroundCheckTest, AReplyAfterTheCheckWasTurnedOffShowsNoLink) {
    LocalHttpServer server;
    server.reply_body("VER. 9.999");
    gw::test::ScopedVersionUrl at(server.url());
    // The timer fires while the options window is open; the user turns the check off and presses OK
    // before the reply comes.
    gw::test::answer_modal([&] { click_main("Btn_Opz"); },
                           [this](QWidget*) {
                               w->update_timer_fired();
                               in_options<QCheckBox>("CB_En_Con")->click();
                               click_options("Btn_OK");
                           });
    ASSERT_TRUE(wait_until([&] { return !w->update_check_running(); }));
    EXPECT_EQ(server.requests.size(), 1u);
    EXPECT_TRUE(in_main<QLabel>("LL_Update")->isHidden());
    EXPECT_FALSE(in_main<QTimer>("Timer_Update")->isActive());
}

TEST_F(BackgroundCheckTest, TheLinkOpensOnlyTheDownloadPage) {
    emit in_main<QLabel>("LL_Update")->linkActivated(QString::fromStdString(gw::download_page_url()));
    emit in_main<QLabel>("LL_Update")->linkActivated(QStringLiteral("https://elsewhere.example/x"));
    EXPECT_EQ(urls.opened, std::vector<std::string>{gw::download_page_url()});
}

} // namespace
