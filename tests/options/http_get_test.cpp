/*
 * Runs the Qt-backed client against a LocalHttpServer on the loopback address. http_get_blocking
 * returns the body or std::nullopt. HttpGet reports through a callback that runs from the event
 * loop. The tests pin down the exact request head, that every failure collapses to std::nullopt,
 * and that a Content-Length reply finishes without waiting for the close. They also check that a
 * restarted, cancelled or destroyed HttpGet never calls its callback.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "local_http_server.hpp"
#include "platform/qt/http_get.hpp"

namespace {

using gw::test::LocalHttpServer;

TEST(HttpGet, SendsOneHttp10GetAndReturnsTheBody) {
    LocalHttpServer server;
    server.reply_body("VER. 1.613");
    EXPECT_EQ(gw::http_get_blocking(server.url()), "VER. 1.613");

    // The server records one head per request, so a size of one shows the client sent neither a
    // retry nor a second request.
    ASSERT_EQ(server.requests.size(), 1u);
    const std::string& head = server.requests[0];
    EXPECT_TRUE(head.starts_with("GET /home/download/GetversionSW.asp?nomesw=CFG4011 HTTP/1.0\r\n")) << head;
    EXPECT_NE(head.find("\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"),
              std::string::npos);
    EXPECT_EQ(head.find("Cookie"), std::string::npos);
}

TEST(HttpGet, EveryFailureGivesNothing) {
    // An error status, a reply cut short, a reply too large to be a version.
    for (const std::string& reply :
         {std::string("HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n\r\nVER. 1.700"),
          std::string("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nVER."),
          "HTTP/1.0 200 OK\r\n\r\n" + std::string(70 * 1024, 'x')}) {
        LocalHttpServer server;
        server.reply_raw(reply);
        EXPECT_EQ(gw::http_get_blocking(server.url()), std::nullopt) << reply.substr(0, 40);
        EXPECT_EQ(server.requests.size(), 1u);
    }

    // No server.
    EXPECT_EQ(gw::http_get_blocking(gw::test::absent_server_url()), std::nullopt);

    // A server that takes the request and never answers: the time-out ends the wait.
    LocalHttpServer silent;
    silent.never_answer();
    // The second argument is the time-out in milliseconds; the request still reaches the server,
    // as the count below shows.
    EXPECT_EQ(gw::http_get_blocking(silent.url(), 300), std::nullopt);
    EXPECT_EQ(silent.requests.size(), 1u);
}

TEST(HttpGet, ContentLengthEndsTheReplyWithoutWaitingForTheClose) {
    // The server keeps the connection open: had the client waited for the close, the time-out would
    // have given nothing.
    LocalHttpServer server;
    server.reply_raw("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVER. 1.700", false);
    EXPECT_EQ(gw::http_get_blocking(server.url(), 20000), "VER. 1.700");
}

TEST(HttpGet, AddressesThatCannotBeAskedFailLater) {
    for (const char* url :
         {"ftp://127.0.0.1/x", "not an address", "http://:80/", "http://127.0.0.1:70000/"}) {
        gw::HttpGet get;
        int reports = 0;
        // Starts non-empty so the check below proves the callback set it to nullopt rather than
        // leaving it untouched.
        std::optional<std::string> body = "unset";
        get.start(QString::fromLatin1(url), 1000, [&](std::optional<std::string> b) {
            ++reports;
            body = std::move(b);
        });
        EXPECT_EQ(reports, 0) << url; // never from within start()
        // wait_until runs the event loop, which is where the deferred failure report is delivered.
        EXPECT_TRUE(gw::test::wait_until([&] { return reports > 0; })) << url;
        EXPECT_EQ(reports, 1) << url;
        EXPECT_EQ(body, std::nullopt) << url;
        EXPECT_FALSE(get.running());
    }
}

TEST(HttpGet, DroppedRequestsNeverReport) {
    LocalHttpServer silent;
    silent.never_answer();
    LocalHttpServer server;
    server.reply_body("VER. 1.613");
    std::vector<std::string> reports;
    auto record = [&](std::optional<std::string> b) { reports.push_back(b.value_or("nothing")); };

    // Restarted: only the second request reports. Cancelled or destroyed: none does.
    gw::HttpGet get;
    get.start(silent.url(), 200, record);
    // This start replaces the silent request at once, so that request's 200 ms time-out must never
    // report.
    get.start(server.url(), 5000, record);
    EXPECT_TRUE(gw::test::wait_until([&] { return !get.running(); }));
    get.start(silent.url(), 200, record);
    get.cancel();
    {
        const std::size_t before = silent.requests.size();
        gw::HttpGet going;
        going.start(silent.url(), 200, record);
        // Waiting until the server has seen the request makes sure the HttpGet is destroyed
        // mid-request, not before the request left.
        EXPECT_TRUE(gw::test::wait_until([&] { return silent.requests.size() > before; }));
    }
    // Runs the event loop for 400 ms, longer than every 200 ms time-out above, so any late report
    // would be recorded before the check.
    gw::test::wait_until([] { return false; }, 400); // past every time-out
    EXPECT_EQ(reports, std::vector<std::string>{"VER. 1.613"});
}

} // namespace
