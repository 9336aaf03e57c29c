#include "core/common/document_lock.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "core/common/atomic_file.hpp"
#include "core/common/paths.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gw {

namespace fs = std::filesystem;

namespace {

// The lock files this thread holds: a save inside a read-modify-write finds its document held already.
thread_local std::vector<std::string> held_here;

fs::path lock_file_of(const fs::path& document) {
    const fs::path target = follow_links(document).value_or(document);
    return target.parent_path() / ("." + target.filename().string() + ".lock");
}

Status lock_error(const fs::path& document, const std::string& why) {
    return Status::failure("Cannot write \"" + path_utf8(document) + "\": " + why);
}

} // namespace

DocumentLock::DocumentLock(DocumentLock&& other) noexcept {
    *this = std::move(other);
}

DocumentLock& DocumentLock::operator=(DocumentLock&& other) noexcept {
    if (this != &other) {
        release();
        lock_file_ = std::move(other.lock_file_);
        other.lock_file_.clear();
#ifdef _WIN32
        handle_ = std::exchange(other.handle_, nullptr);
#else
        fd_ = std::exchange(other.fd_, -1);
#endif
    }
    return *this;
}

#ifndef _WIN32

Status DocumentLock::acquire(const fs::path& document) {
    release();
    const fs::path lock = lock_file_of(document);
    const std::string key = lock.string();
    if (std::find(held_here.begin(), held_here.end(), key) != held_here.end()) return {};
    for (;;) {
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return lock_error(document, std::strerror(errno));
        int r;
        do
            r = ::flock(fd, LOCK_EX);
        while (r != 0 && errno == EINTR);
        if (r != 0) {
            const int err = errno;
            ::close(fd);
            return lock_error(document, std::strerror(err));
        }
        // The holder before us removes the lock file as it lets go: hold it only if it is still the one
        // at the path, else start again with the new one.
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(lock.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            fd_ = fd;
            lock_file_ = key;
            held_here.push_back(key);
            return {};
        }
        ::close(fd);
    }
}

void DocumentLock::release() {
    if (lock_file_.empty()) return;
    ::unlink(lock_file_.c_str()); // while still held: whoever waits on it then starts again
    ::close(fd_);
    fd_ = -1;
    std::erase(held_here, lock_file_);
    lock_file_.clear();
}

bool temporary_in_use(const fs::path& temporary) {
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno != ENOENT;
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

void mark_temporary_in_use(int fd) {
    (void)::flock(fd, LOCK_EX | LOCK_NB);
}

#else

Status DocumentLock::acquire(const fs::path& document) {
    release();
    const fs::path lock = lock_file_of(document);
    const std::string key = lock.string();
    if (std::find(held_here.begin(), held_here.end(), key) != held_here.end()) return {};
    // A lock file being removed by its last holder refuses access for a moment; a directory that cannot
    // be written refuses it for good.
    for (int denied = 0;;) {
        HANDLE h = ::CreateFileW(lock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = h;
            lock_file_ = key;
            held_here.push_back(key);
            return {};
        }
        const DWORD err = ::GetLastError();
        if (err == ERROR_ACCESS_DENIED && ++denied > 250)
            return lock_error(document, std::system_category().message(static_cast<int>(err)));
        if (err != ERROR_SHARING_VIOLATION && err != ERROR_ACCESS_DENIED)
            return lock_error(document, std::system_category().message(static_cast<int>(err)));
        ::Sleep(20);
    }
}

void DocumentLock::release() {
    if (lock_file_.empty()) return;
    ::CloseHandle(static_cast<HANDLE>(handle_)); // removes the file
    handle_ = nullptr;
    std::erase(held_here, lock_file_);
    lock_file_.clear();
}

// A temporary being written is open without sharing: it cannot be removed anyway.
bool temporary_in_use(const fs::path&) {
    return false;
}

void mark_temporary_in_use(int) {}

#endif

} // namespace gw
