/*
 * Starts the simulator as a child process that serves a line description on a loopback address,
 * port 10000. The address is chosen per test process and per call. The constructor tries up to 40
 * addresses, keeping the first whose startup output line reports listening. The destructor asks
 * the process to terminate and kills it if it outlives five seconds. A separate address range
 * gives a converter that never answers.
 */
#include "sim_process.hpp"

#include <atomic>
#include <stdexcept>

#include <unistd.h>

namespace gw::test {

namespace {

// Addresses 127.0.0.2 .. 127.0.0.251, in an order that differs between test processes.
std::string next_address() {
    static std::atomic<unsigned> counter{0};
    // Mixes the process id with a shared counter so parallel processes try different addresses. 2
    // + k % 250 keeps the last octet from 2 to 251: k = 0 gives 2, k = 249 gives 251.
    const unsigned k = static_cast<unsigned>(::getpid()) * 7919u + 37u * counter.fetch_add(1);
    return "127.0.0." + std::to_string(2 + k % 250);
}

} // namespace

SimProcess::SimProcess(const std::filesystem::path& line, const QStringList& options) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        address_ = next_address();
        QStringList args{QString::fromStdString(line.string()), QStringLiteral("--bind"),
                         QString::fromStdString(address_ + ":10000")};
        args += options;
        process_.start(QStringLiteral(GW_SIM_PATH), args);
        if (!process_.waitForStarted(30000)) throw std::runtime_error("gatewright-sim does not start");
        QByteArray out;
        // Stops at the first newline or when nothing arrives for 30 seconds, for example because
        // the program exited.
        while (!out.contains('\n') && process_.waitForReadyRead(30000))
            out += process_.readAllStandardOutput();
        if (out.startsWith("gatewright-sim: listening on")) return;
        // The address is taken (or the program failed): try another.
        process_.kill();
        process_.waitForFinished(5000);
    }
    throw std::runtime_error("gatewright-sim finds no free loopback address");
}

SimProcess::~SimProcess() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

std::string silent_loopback_address() {
    // The simulators of the tests take 127.0.0.x.
    static std::atomic<unsigned> counter{0};
    // Uses the same mixing as next_address but a different third octet, so the address never
    // equals a simulator's.
    const unsigned k = static_cast<unsigned>(::getpid()) * 7919u + 37u * counter.fetch_add(1);
    return "127.0.1." + std::to_string(2 + k % 250);
}

} // namespace gw::test
