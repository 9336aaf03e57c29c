/*
 * Checks the pure HTTP helpers without any socket. http_get_request builds the request text.
 * read_http_reply judges the bytes received so far, together with whether the peer has closed, and
 * gives one of three states: Incomplete (wait for more), Complete (with the body) or Failed. A
 * caller can feed it the growing buffer after each read and stop at the first final state.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/options/http_exchange.hpp"

namespace {

using gw::HttpReplyState;

TEST(HttpExchange, RequestIsOneHttp10GetWithoutCookies) {
    EXPECT_EQ(gw::http_get_request("127.0.0.1:8080", "/home/download/GetversionSW.asp?nomesw=CFG4011"),
              "GET /home/download/GetversionSW.asp?nomesw=CFG4011 HTTP/1.0\r\n"
              "Host: 127.0.0.1:8080\r\n"
              "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
              "User-Agent: Gatewright/1.612\r\n"
              "\r\n");
    // An empty path still gives a request line for the root, so the helper puts in "/" rather than
    // leaving the target blank.
    EXPECT_TRUE(gw::http_get_request("h", "").starts_with("GET / HTTP/1.0\r\n"));
}

TEST(HttpExchange, ReadsTheReplyAsItArrives) {
    struct Case {
        const char* name;
        std::string received;
        bool closed;
        HttpReplyState state;
        std::string body;
    };
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";
    // Without Content-Length the body ends only at close, so the same bytes are Incomplete while
    // open and Complete once closed. A Content-Length ends the body early and trims extra bytes:
    // length 4 over "VER. 1.613" gives "VER.". Any of these is Failed: a status other than 200,
    // chunked encoding, a non-numeric or repeated length, or a missing or malformed status line. A
    // status line that is plainly wrong fails even before the close.
    const Case cases[] = {
        {"body ends at close", head + "VER. 1.613", true, HttpReplyState::Complete, "VER. 1.613"},
        {"body still open", head + "VER. 1.613", false, HttpReplyState::Incomplete, ""},
        {"empty body", head, true, HttpReplyState::Complete, ""},
        {"content length ends it", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nVER. 1.613", false,
         HttpReplyState::Complete, "VER. 1.613"},
        {"bytes beyond the length", "HTTP/1.0 200 OK\r\ncontent-length: 4\r\n\r\nVER. 1.613", true,
         HttpReplyState::Complete, "VER."},
        {"length not reached yet", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nVER.", false,
         HttpReplyState::Incomplete, ""},
        {"cut short", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nVER.", true, HttpReplyState::Failed, ""},
        {"bare line feeds", "HTTP/1.0 200 OK\nServer: x\n\nVER. 1.613", true, HttpReplyState::Complete,
         "VER. 1.613"},
        {"head not complete", "HTTP/1.0 200 OK\r\nServ", false, HttpReplyState::Incomplete, ""},
        {"head cut short", "HTTP/1.0 200 OK\r\nServ", true, HttpReplyState::Failed, ""},
        {"nothing", "", true, HttpReplyState::Failed, ""},
        {"not found", "HTTP/1.1 404 Not Found\r\n\r\nVER. 1.700", true, HttpReplyState::Failed, ""},
        {"server error", "HTTP/1.1 500 Internal Server Error\r\n\r\n", true, HttpReplyState::Failed, ""},
        {"redirect not followed", "HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\n\r\n", true,
         HttpReplyState::Failed, ""},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\nVER. 1.613\r\n0\r\n\r\n", true,
         HttpReplyState::Failed, ""},
        {"length not a number", "HTTP/1.0 200 OK\r\nContent-Length: 1e3\r\n\r\nx", true,
         HttpReplyState::Failed, ""},
        {"two lengths", "HTTP/1.0 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nxy", true,
         HttpReplyState::Failed, ""},
        {"no status line", "VER. 1.613", true, HttpReplyState::Failed, ""},
        {"wrong status line fails early", "VER. 1.613\r\nmore", false, HttpReplyState::Failed, ""},
        {"four-digit status", "HTTP/1.0 2000 OK\r\n\r\nVER. 1.613", true, HttpReplyState::Failed, ""},
    };
    for (const Case& c : cases) {
        // The body is compared in every case, which pins it to empty whenever the state is not
        // Complete.
        const gw::HttpReply r = gw::read_http_reply(c.received, c.closed);
        EXPECT_EQ(r.state, c.state) << c.name;
        EXPECT_EQ(r.body, c.body) << c.name;
    }
}

} // namespace
