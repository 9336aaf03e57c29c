/*
 * Runs one HTTP GET on a QSslSocket driven by the Qt event loop and reports the body, or nothing,
 * through a callback. start() splits the URL with target_of, builds the request text and wires the
 * socket's signals. send_request writes the request once the connection (or TLS handshake) is up,
 * and read_bytes gathers bytes for read_http_reply. finish reports exactly once and tears down
 * socket and timer. A generation counter, bumped by every cancel and finish, lets a queued failure
 * tell whether its request is still current.
 */
#include "platform/qt/http_get.hpp"

#include <QEventLoop>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include "core/options/http_exchange.hpp"

namespace gw {

namespace {

struct Target {
    QString host;
    quint16 port = 0;
    bool tls = false;
    std::string host_header;
    std::string path_and_query;
};

std::optional<Target> target_of(const QString& url) {
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty()) return std::nullopt;
    Target t;
    const QString scheme = u.scheme().toLower();
    if (scheme == QLatin1String("https"))
        t.tls = true;
    else if (scheme != QLatin1String("http"))
        return std::nullopt;
    const int default_port = t.tls ? 443 : 80;
    // u.port gives the scheme's default when the URL names no port.
    const int port = u.port(default_port);
    if (port <= 0 || port > 65535) return std::nullopt;
    t.host = u.host();
    t.port = static_cast<quint16>(port);

    // Fully encoded, so no control character of the address can reach the request's lines.
    QString host = u.host(QUrl::FullyEncoded);
    // An IPv6 host holds colons, so the Host header puts it in brackets, as in "[::1]:8080".
    if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');
    // The port joins the Host header only when it differs from the scheme's default.
    if (port != default_port) host += QLatin1Char(':') + QString::number(port);
    t.host_header = host.toStdString();
    QString path = u.path(QUrl::FullyEncoded);
    if (path.isEmpty()) path = QStringLiteral("/");
    if (u.hasQuery()) path += QLatin1Char('?') + u.query(QUrl::FullyEncoded);
    t.path_and_query = path.toStdString();
    return t;
}

} // namespace

HttpGet::HttpGet(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    // A time-out reports failure through finish, which does nothing once the request has already
    // ended.
    connect(timer_, &QTimer::timeout, this, [this] { finish(std::nullopt); });
}

HttpGet::~HttpGet() {
    // No report while going: whoever asked may already be half destroyed.
    done_ = nullptr;
    drop_socket();
}

void HttpGet::cancel() {
    done_ = nullptr;
    // Bumping the generation makes a failure already queued by start() ignore itself.
    ++generation_;
    timer_->stop();
    drop_socket();
}

void HttpGet::drop_socket() {
    if (!socket_) return;
    // Disconnecting first keeps abort() from emitting signals into read_bytes or finish.
    // deleteLater is used because this can run inside one of the socket's own signal handlers, as
    // finish does from errorOccurred.
    socket_->disconnect(this);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
}

void HttpGet::start(const QString& url, int timeout_ms, Done done) {
    cancel();
    done_ = std::move(done);
    received_.clear();
    const std::uint64_t generation = generation_;

    const std::optional<Target> t = target_of(url);
    // The failure is queued with a zero time-out so `done` never runs inside start(). The
    // generation check drops it if a later start or cancel came first.
    if (!t || (t->tls && !QSslSocket::supportsSsl())) {
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == generation_) finish(std::nullopt);
        });
        return;
    }
    request_ = http_get_request(t->host_header, t->path_and_query);

    socket_ = new QSslSocket(this);
    // For https the request waits for the encrypted signal, so it is written only after the
    // handshake succeeds.
    connect(socket_, t->tls ? &QSslSocket::encrypted : &QSslSocket::connected, this, &HttpGet::send_request);
    connect(socket_, &QSslSocket::readyRead, this, [this] { read_bytes(false); });
    connect(socket_, &QSslSocket::disconnected, this, [this] { read_bytes(true); });
    connect(socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // The server closing the connection ends an HTTP/1.0 reply; anything else is a failure.
        if (e == QAbstractSocket::RemoteHostClosedError)
            read_bytes(true);
        else
            finish(std::nullopt);
    });
    timer_->start(timeout_ms);
    if (t->tls)
        socket_->connectToHostEncrypted(t->host, t->port);
    else
        socket_->connectToHost(t->host, t->port);
}

void HttpGet::send_request() {
    if (socket_) socket_->write(request_.data(), static_cast<qint64>(request_.size()));
}

void HttpGet::read_bytes(bool closed) {
    if (!socket_) return;
    const QByteArray bytes = socket_->readAll();
    received_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Checked before parsing, so a reply that never ends is cut off at MaxHttpReplyBytes.
    if (received_.size() > MaxHttpReplyBytes) return finish(std::nullopt);
    // A reply neither Complete nor Failed leaves all state as is and waits for more bytes or the
    // close.
    HttpReply reply = read_http_reply(received_, closed);
    if (reply.state == HttpReplyState::Complete) return finish(std::move(reply.body));
    if (reply.state == HttpReplyState::Failed) return finish(std::nullopt);
}

void HttpGet::finish(std::optional<std::string> body) {
    if (!done_) return;
    // done_ is moved out and cleared before teardown, so any further signal that reaches finish
    // returns at once.
    Done done = std::move(done_);
    done_ = nullptr;
    ++generation_;
    timer_->stop();
    drop_socket();
    received_.clear();
    done(std::move(body)); // last: it may start the next request
}

std::optional<std::string> http_get_blocking(const QString& url, int timeout_ms) {
    HttpGet get;
    QEventLoop loop;
    std::optional<std::string> result;
    bool done = false;
    get.start(url, timeout_ms, [&](std::optional<std::string> body) {
        result = std::move(body);
        done = true;
        loop.quit();
    });
    // If the callback had already quit the loop, exec would start after the quit and wait forever;
    // the flag skips it.
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

} // namespace gw
