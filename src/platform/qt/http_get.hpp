#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QObject>
#include <QString>

class QSslSocket;
class QTimer;

namespace gw {

// One HTTP/1.0 GET whose reply body comes back as text: no cookies, no redirects followed, the server's
// certificate verified over https, and a time-out over the whole exchange (name lookup included). Any
// failure (no connection, an error status, a time-out, a reply cut short or too large) gives nothing.
class HttpGet final : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 5000;
    using Done = std::function<void(std::optional<std::string> body)>;

    explicit HttpGet(QObject* parent = nullptr);
    ~HttpGet() override;
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // Starts a request for `url` (http or https). `done` runs exactly once, later, from the event loop,
    // never from within start(). A request still running is dropped first, without its `done`.
    void start(const QString& url, int timeout_ms, Done done);
    bool running() const { return static_cast<bool>(done_); }

    // Drops the running request, if any, without its `done`.
    void cancel();

private:
    void send_request();
    void read_bytes(bool closed);
    void finish(std::optional<std::string> body);
    void drop_socket();

    QSslSocket* socket_ = nullptr;
    QTimer* timer_;
    std::string request_;
    std::string received_;
    Done done_;
    std::uint64_t generation_ = 0; // tells a queued failure of a dropped request from the current one
};

// Runs one GET and waits for it in a local event loop that leaves out user input: the windows repaint,
// and clicks and keys wait until the reply or the time-out.
std::optional<std::string> http_get_blocking(const QString& url, int timeout_ms = HttpGet::DefaultTimeoutMs);

} // namespace gw
