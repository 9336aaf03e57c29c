/*
 * Reads a whole regular file into memory under a byte cap and reports the outcome as a Loaded
 * string: read, missing, or failed with a message naming the path. The POSIX variant opens first
 * and inspects the opened descriptor, so the checks and the read concern the same file. The
 * Windows variant checks the path's status and size and then reads it through a stream. Both
 * refuse directories and other non-regular files and stop once more than the cap has arrived.
 */
#include "core/common/file_read.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gw {

namespace fs = std::filesystem;

namespace {

// Every failure message starts with the quoted path, so the caller can show it as a single line.
Loaded<std::string> failed(const fs::path& path, const std::string& why) {
    return Loaded<std::string>::failure("Cannot read \"" + path.string() + "\": " + why);
}

std::string too_large(std::uintmax_t size, std::uintmax_t max_bytes) {
    return std::to_string(size) + " bytes, more than a file of its kind can hold (" +
           std::to_string(max_bytes) + " bytes)";
}

} // namespace

#ifndef _WIN32

namespace {

// Holds the descriptor for the length of a read, so that every early return closes it; a negative
// value means nothing was opened.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

Loaded<std::string> read_regular_file(const fs::path& path, std::uintmax_t max_bytes) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat then tells what was opened.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        // A missing file, or a path that runs through something that is not a directory, counts as
        // missing rather than failed, so the caller goes on with defaults.
        if (errno == ENOENT || errno == ENOTDIR) return Loaded<std::string>::missing();
        return failed(path, std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return failed(path, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return failed(path, "it is a directory");
    if (!S_ISREG(st.st_mode)) return failed(path, "it is not a regular file");
    // The size reported by fstat is checked first, so an oversized file is refused before any of
    // it is read.
    if (static_cast<std::uintmax_t>(st.st_size) > max_bytes)
        return failed(path, too_large(static_cast<std::uintmax_t>(st.st_size), max_bytes));

    std::string content;
    // The buffer starts at the reported size and grows only if the file proves longer. With a cap
    // of 100, a reported 40 and a file now 50 bytes long, it grows to min(101, 40 + 65536) = 101,
    // then a read returns 10 and the next returns 0.
    content.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    for (;;) {
        // A file that grows while it is read is followed up to the cap, one byte beyond to notice it.
        if (have == content.size()) {
            // Growth stops at the cap plus one: once that buffer is full, more than the cap has
            // arrived and the file is refused.
            if (have > max_bytes) return failed(path, too_large(have, max_bytes));
            content.resize(std::min<std::uintmax_t>(max_bytes + 1, have + 65536));
        }
        const ssize_t n = ::read(file.fd, content.data() + have, content.size() - have);
        if (n < 0) {
            // A read interrupted by a signal is retried rather than reported.
            if (errno == EINTR) continue;
            return failed(path, std::strerror(errno));
        }
        // Zero is end of file, which can come before the reported size when the file shrank.
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > max_bytes) return failed(path, too_large(have, max_bytes));
    // The buffer is cut to the bytes actually read, dropping the unused tail left by a shorter
    // file or by the growth step.
    content.resize(have);
    return Loaded<std::string>::read(std::move(content));
}

#else

// With no descriptor, the status and size are checked by path and the file is then opened by name,
// as separate steps.
Loaded<std::string> read_regular_file(const fs::path& path, std::uintmax_t max_bytes) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // Not-found is tested before the error code, which fs::status also sets in that case, and
    // counts as missing, not as failed.
    if (st.type() == fs::file_type::not_found) return Loaded<std::string>::missing();
    if (ec) return failed(path, ec.message());
    if (fs::is_directory(st)) return failed(path, "it is a directory");
    if (!fs::is_regular_file(st)) return failed(path, "it is not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return failed(path, ec.message());
    if (size > max_bytes) return failed(path, too_large(size, max_bytes));

    std::ifstream in(path, std::ios::binary);
    if (!in) return failed(path, std::strerror(errno));
    std::string content;
    content.reserve(static_cast<std::size_t>(size));
    char chunk[65536];
    // The final partial chunk is taken too: read fails on a short read, but gcount still says how
    // many bytes arrived.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        content.append(chunk, static_cast<std::size_t>(in.gcount()));
        // The size is checked again as bytes arrive, so a file that grew after file_size is
        // refused once it passes the cap.
        if (content.size() > max_bytes) return failed(path, too_large(content.size(), max_bytes));
    }
    if (in.bad()) return failed(path, std::strerror(errno));
    return Loaded<std::string>::read(std::move(content));
}

#endif

// Applies the cap for project documents and settings.
Loaded<std::string> read_file(const fs::path& path) {
    return read_regular_file(path, MaxDocumentBytes);
}

} // namespace gw
