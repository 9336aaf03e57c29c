/*
 * Writes a program's output file according to what the path leads to. Links are followed to find
 * the target and a directory is refused. An existing non-regular target, such as a FIFO or a
 * device, is written to directly; anything else goes through write_file_atomic with the path as
 * given. Failures come back as a Status whose message names the file and the reason.
 */
#include "core/common/output_file.hpp"

#include <cerrno>
#include <cstring>

#include "core/common/atomic_file.hpp"

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gw {

namespace fs = std::filesystem;

namespace {

Status write_error(const fs::path& path, const std::string& why) {
    return Status::failure("Cannot write \"" + path.string() + "\": " + why);
}

// Writes into what is there, without creating, truncating or replacing it.
Status write_in_place(const fs::path& path, std::string_view content) {
#ifndef _WIN32
    // No O_CREAT or O_TRUNC: the target exists and is opened as it is, so a FIFO or device
    // receives the bytes without being created or replaced.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return write_error(path, std::strerror(errno));
    const char* p = content.data();
    std::size_t left = content.size();
    Status written;
    // write may accept fewer bytes than asked, so the loop advances by what each call took until
    // nothing is left, retrying after EINTR.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            written = write_error(path, std::strerror(errno));
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // A close error is reported only when the writes succeeded, so the first failure's message is
    // the one kept.
    if (::close(fd) != 0 && written.ok()) written = write_error(path, std::strerror(errno));
    return written;
#else
    std::ofstream out(path, std::ios::binary | std::ios::out);
    if (out) out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (out) out.flush();
    if (!out) return write_error(path, std::strerror(errno));
    return {};
#endif
}

} // namespace

Status write_output_file(const fs::path& path, std::string_view content) {
    // An empty result means the links could not be resolved within the limit follow_links keeps.
    const auto target = follow_links(path);
    if (!target) return write_error(path, "too many levels of symbolic links");
    std::error_code ec;
    const fs::file_status st = fs::status(*target, ec);
    if (fs::is_directory(st)) return write_error(*target, "it is a directory");
    // Only a target that exists and is neither regular nor a directory is written in place; a path
    // whose status is not-found goes on to the atomic write.
    if (fs::exists(st) && !fs::is_regular_file(st)) return write_in_place(*target, content);
    // The atomic write gets the path as given, not the followed target.
    return write_file_atomic(path, content);
}

} // namespace gw
