#include "platform/qt/qt_program_launcher.hpp"

#include <chrono>
#include <thread>

#include <QProcess>
#include <QString>

#include "core/common/paths.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fstream>
#include <signal.h>
#include <string>
#endif

namespace gw {

namespace {

bool still_running(qint64 pid) {
#ifdef _WIN32
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!h) return false;
    bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    // A detached program is reaped by whoever adopted it, possibly late: an ended one that is not
    // reaped yet (a zombie) has ended all the same.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (std::getline(stat, line)) {
        auto close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size()) {
            char state = line[close + 2];
            if (state == 'Z' || state == 'X') return false;
        }
    }
    return true;
#endif
}

} // namespace

Status QtProgramLauncher::start(const std::filesystem::path& program, const std::string& parameters,
                                bool hidden, int timeout_ms) {
    const std::string name = path_utf8(program);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(program, ec))
        return Status::failure("Cannot start \"" + name + "\": the program does not exist.");

    // The parameters are split into an argument list and passed without a shell, so nothing in them can
    // change which program runs. The program is started detached: one that outlives the wait keeps running.
    QProcess process;
    process.setProgram(QString::fromStdString(name));
    process.setArguments(QProcess::splitCommand(QString::fromStdString(parameters)));
    if (hidden) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0) {
        const QString why = process.errorString();
        return Status::failure("Cannot start \"" + name +
                               "\": " + (why.isEmpty() ? std::string("unknown error") : why.toStdString()));
    }

    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    while (still_running(pid) && clock::now() - t0 < std::chrono::milliseconds(timeout_ms))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return {};
}

} // namespace gw
