#pragma once

#include <filesystem>
#include <string>

#include <QProcess>
#include <QStringList>

namespace gw::test {

// gatewright-sim serving a line description on a loopback address of its own (127.0.0.x, port
// 10000), so that tests running side by side never talk to each other's converter. Ended, by its own
// process, when the object goes.
class SimProcess {
public:
    explicit SimProcess(const std::filesystem::path& line, const QStringList& options = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& address() const { return address_; }
    // Last octet, for the window's fourth address field.
    std::string last_octet() const { return address_.substr(address_.rfind('.') + 1); }

private:
    QProcess process_;
    std::string address_;
};

// A loopback address on which nothing listens: a converter that never answers.
std::string silent_loopback_address();

} // namespace gw::test
