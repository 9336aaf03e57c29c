/*
 * Implements the loopback test server and its helpers. The constructor listens on a free port and
 * wires each accepted socket: bytes collect per connection until the blank line, then the head is
 * recorded and the configured reply is written, optionally followed by a close. reply_raw and
 * never_answer only set fields that are read at that moment, so they can change between requests.
 */
#include "local_http_server.hpp"

#include <cstdlib>
#include <memory>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

#include "core/options/web_addresses.hpp"

namespace gw::test {

LocalHttpServer::LocalHttpServer() {
    // Port 0 lets the system pick a free port, which port() reads back; a failed listen aborts the
    // whole run.
    if (!server_.listen(QHostAddress::LocalHost, 0)) std::abort();
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            // Each connection gets its own buffer, held by the lambda that the socket's connection
            // keeps alive.
            auto head = std::make_shared<std::string>();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, head] {
                const QByteArray bytes = s->readAll();
                head->append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                const std::size_t end = head->find("\r\n\r\n");
                if (end == std::string::npos) return;
                // Stores the head up to the CRLF that ends its last header, dropping the final
                // empty line.
                requests.push_back(head->substr(0, end + 2));
                head->clear();
                if (!answer_) return;
                s->write(reply_.data(), static_cast<qint64>(reply_.size()));
                if (close_) s->disconnectFromHost();
            });
        }
    });
}

LocalHttpServer::~LocalHttpServer() {
    server_.close();
}

void LocalHttpServer::reply_body(const std::string& body) {
    reply_raw("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n" + body);
}

void LocalHttpServer::reply_raw(const std::string& bytes, bool close) {
    reply_ = bytes;
    answer_ = true;
    close_ = close;
}

void LocalHttpServer::never_answer() {
    answer_ = false;
}

QString LocalHttpServer::url() const {
    return QStringLiteral("http://127.0.0.1:%1/home/download/GetversionSW.asp?nomesw=CFG4011").arg(port());
}

QString absent_server_url() {
    // Binds a free port and closes it again, so a later connect to that port finds no listener.
    QTcpServer gone;
    if (!gone.listen(QHostAddress::LocalHost, 0)) std::abort();
    const quint16 port = gone.serverPort();
    gone.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

ScopedVersionUrl::ScopedVersionUrl(const QString& url) {
    const char* old = std::getenv(VersionUrlVariable);
    had_old_ = old != nullptr;
    if (old) old_ = old;
    setenv(VersionUrlVariable, url.toStdString().c_str(), 1);
}

ScopedVersionUrl::~ScopedVersionUrl() {
    if (had_old_)
        setenv(VersionUrlVariable, old_.c_str(), 1);
    else
        unsetenv(VersionUrlVariable);
}

// Checks done every 5 ms while processing events, and calls done() once more at the end so a
// condition met right at the bound still counts.
bool wait_until(const std::function<bool()>& done, int bound_ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < bound_ms)
        QTest::qWait(5);
    return done();
}

} // namespace gw::test
