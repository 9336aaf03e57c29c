/*
 * Writes a file atomically by writing a uniquely named temporary beside it, flushing it, syncing
 * it to disk outside Windows, and renaming it over the target. A failure at any step removes the
 * temporary and leaves the old file untouched. Also reads a whole file into a string, taking the
 * size from the end position when it is known.
 */
#include "common/atomic_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gw {

namespace fs = std::filesystem;

namespace {

std::string os_error(const fs::path& path, int err) {
    return "Cannot write \"" + path.string() + "\": " + std::strerror(err);
}

fs::path temporary_sibling(const fs::path& path) {
    // Seeded once per process, so for "ParGen.xml" names look like ".ParGen.xml.3fa9c2e1.tmp" in
    // the same directory, which keeps the rename on one file system.
    static std::mt19937_64 rng{std::random_device{}()};
    std::ostringstream name;
    name << '.' << path.filename().string() << '.' << std::hex << rng() << ".tmp";
    return path.parent_path() / name.str();
}

} // namespace

std::optional<std::string> write_file_atomic(const fs::path& path, std::string_view content) {
    const fs::path tmp = temporary_sibling(path);
#ifdef _WIN32
    // The "x" mode fails if the name already exists, so a colliding temporary is never written
    // over.
    FILE* f = _wfopen(tmp.c_str(), L"wbx");
#else
    FILE* f = std::fopen(tmp.c_str(), "wbx");
#endif
    if (!f) return os_error(path, errno);

    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    int err = ok ? 0 : errno;
    if (ok && std::fflush(f) != 0) {
        ok = false;
        err = errno;
    }
#ifndef _WIN32
    if (ok && ::fsync(fileno(f)) != 0) {
        ok = false;
        err = errno;
    }
#endif
    // fclose runs even after a failed write so the handle is released; its error counts only when
    // nothing failed earlier, so the first errno is kept.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        // EIO is reported when the failing call left errno at zero, so the message never reads as
        // success.
        return os_error(path, err ? err : EIO);
    }

    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return "Cannot write \"" + path.string() + "\": " + ec.message();
    }
    return std::nullopt;
}

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // Opened at the end, tellg gives the size; 0 or -1 falls through to streaming.
    const std::streamoff size = in.tellg();
    std::string content;
    if (size > 0) {
        content.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        if (!in.read(content.data(), size)) return std::nullopt;
        return content;
    }
    // Size unknown (a pipe or a special file): read to the end.
    in.clear();
    in.seekg(0);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(buffer).str();
}

} // namespace gw
