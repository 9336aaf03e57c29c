#pragma once

#include <filesystem>
#include <string>

#include "core/common/result.hpp"

namespace gw {

// Holds a document for a read-modify-write. Every save through write_file_atomic takes the same lock for
// the file it replaces, so a save by another process (or thread) waits until the holder has written and
// let go, and no change is lost between a read and the write that follows it. The lock is an advisory
// lock on a hidden file beside the document (".NAME.lock"), which the holder removes when it lets go.
// Taking a lock the calling thread already holds succeeds at once and leaves it to the outer holder.
class DocumentLock {
public:
    DocumentLock() = default;
    ~DocumentLock() { release(); }
    DocumentLock(DocumentLock&& other) noexcept;
    DocumentLock& operator=(DocumentLock&& other) noexcept;
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

    // Waits until no one else holds `document` (a symbolic link's target) and holds it. Fails, naming the
    // document, when the lock cannot be made (a directory that does not exist or cannot be written).
    Status acquire(const std::filesystem::path& document);
    void release();

private:
    std::string lock_file_; // empty unless held here (not by an outer holder)
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// Whether a temporary file of a save is still being written by a live save (which keeps it locked).
bool temporary_in_use(const std::filesystem::path& temporary);

// Locks a temporary file being written, open as `fd`, so that temporary_in_use sees it. POSIX only.
void mark_temporary_in_use(int fd);

} // namespace gw
