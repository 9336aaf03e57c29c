#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QTcpServer>

namespace gw::test {

// A version service on 127.0.0.1 for the tests: it records each request's head and answers with the
// bytes it is given, then closes the connection, or never answers at all.
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // A 200 reply with `body`, closed after it.
    void reply_body(const std::string& body);
    // Exactly these bytes; `close` false keeps the connection open after them.
    void reply_raw(const std::string& bytes, bool close = true);
    void never_answer();

    // The version service's address on this server.
    QString url() const;
    quint16 port() const { return server_.serverPort(); }

    std::vector<std::string> requests; // each request's head, up to its empty line

private:
    QTcpServer server_;
    std::string reply_;
    bool answer_ = true;
    bool close_ = true;
};

// The address of a version service that is not there: a local port where nothing listens any more.
QString absent_server_url();

// Points the update check at `url` for the life of the object.
class ScopedVersionUrl {
public:
    explicit ScopedVersionUrl(const QString& url);
    ~ScopedVersionUrl();
    ScopedVersionUrl(const ScopedVersionUrl&) = delete;
    ScopedVersionUrl& operator=(const ScopedVersionUrl&) = delete;

private:
    std::string old_;
    bool had_old_;
};

// Lets the event loop run until `done` holds or a generous bound passes; returns `done()`.
bool wait_until(const std::function<bool()>& done, int bound_ms = 30000);

} // namespace gw::test
