/*
 * Reads a whole regular file into memory under a byte cap and tells three outcomes apart. A
 * missing file returns a default FileRead (Missing), a refusal or error returns Failed with a
 * message naming the file, and success returns Read with the content. On POSIX the file is opened
 * first and the open descriptor is checked with fstat, so the file checked is the file read. On
 * Windows the path is checked with std::filesystem and then streamed in 64 KiB chunks. read_file
 * wraps it with MaxDocumentBytes and drops the reason.
 */
#include "common/file_read.hpp"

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

FileRead failed(const fs::path& path, const std::string& why) {
    FileRead r;
    r.status = FileRead::Status::Failed;
    r.error = "Cannot read \"" + path.string() + "\": " + why;
    return r;
}

// For example, too_large(300, 256) gives "300 bytes, more than a file of its kind can hold (256
// bytes)".
std::string too_large(std::uintmax_t size, std::uintmax_t max_bytes) {
    return std::to_string(size) + " bytes, more than a file of its kind can hold (" +
           std::to_string(max_bytes) + " bytes)";
}

} // namespace

#ifndef _WIN32

namespace {

// Owns the descriptor so each early return below closes it.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

FileRead read_regular_file(const fs::path& path, std::uintmax_t max_bytes) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat then tells what was opened.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        // A missing file, or a path through a missing directory, is Missing rather than a failure.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return failed(path, std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return failed(path, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return failed(path, "it is a directory");
    if (!S_ISREG(st.st_mode)) return failed(path, "it is not a regular file");
    // Refused from the stat size before any buffer is allocated.
    if (static_cast<std::uintmax_t>(st.st_size) > max_bytes)
        return failed(path, too_large(static_cast<std::uintmax_t>(st.st_size), max_bytes));

    FileRead r;
    // The buffer starts at the stat size; the loop grows it only if the file turns out longer.
    r.content.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    for (;;) {
        // A file that grows while it is read is followed up to the cap, one byte beyond to notice it.
        if (have == r.content.size()) {
            if (have > max_bytes) return failed(path, too_large(have, max_bytes));
            // Example with a cap of 100000 and a stat size of 0: the first resize gives
            // min(100001, 65536) = 65536; once that is full it gives min(100001, 131072) = 100001;
            // if that fills too, have is 100001 > cap and the read fails.
            r.content.resize(std::min<std::uintmax_t>(max_bytes + 1, have + 65536));
        }
        const ssize_t n = ::read(file.fd, r.content.data() + have, r.content.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(path, std::strerror(errno));
        }
        // A zero read is end of file; a buffer filled exactly is enlarged first, so the end is
        // always confirmed by a zero read.
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > max_bytes) return failed(path, too_large(have, max_bytes));
    // Shrinks to the bytes actually read, since the file may have shrunk after fstat.
    r.content.resize(have);
    r.status = FileRead::Status::Read;
    return r;
}

#else

FileRead read_regular_file(const fs::path& path, std::uintmax_t max_bytes) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // Checked before ec so a missing file is Missing whatever ec holds.
    if (st.type() == fs::file_type::not_found) return {};
    if (ec) return failed(path, ec.message());
    if (fs::is_directory(st)) return failed(path, "it is a directory");
    if (!fs::is_regular_file(st)) return failed(path, "it is not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return failed(path, ec.message());
    if (size > max_bytes) return failed(path, too_large(size, max_bytes));

    std::ifstream in(path, std::ios::binary);
    if (!in) return failed(path, std::strerror(errno));
    FileRead r;
    r.content.reserve(static_cast<std::size_t>(size));
    char chunk[65536];
    // A full chunk succeeds, the last partial chunk fails but has gcount > 0 and is still
    // appended, and a read with gcount 0 ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        r.content.append(chunk, static_cast<std::size_t>(in.gcount()));
        // The cap is checked after each chunk, so a file that grew past its stat size is dropped
        // before more is read.
        if (r.content.size() > max_bytes) return failed(path, too_large(r.content.size(), max_bytes));
    }
    if (in.bad()) return failed(path, std::strerror(errno));
    r.status = FileRead::Status::Read;
    return r;
}

#endif

std::optional<std::string> read_file(const fs::path& path) {
    FileRead r = read_regular_file(path, MaxDocumentBytes);
    if (!r.read()) return std::nullopt;
    return std::move(r.content);
}

} // namespace gw
