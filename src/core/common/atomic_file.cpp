#include "core/common/atomic_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "core/common/document_lock.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gw {

namespace fs = std::filesystem;

namespace {

constexpr int MaxLinkHops = 40;
constexpr std::string_view TemporarySuffix = ".tmp";

Status write_error(const fs::path& path, const std::string& why) {
    return Status::failure("Cannot write \"" + path.string() + "\": " + why);
}

fs::path directory_of(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// ".<name>.<random hex>.tmp" beside the file: hidden, and recognisable as ours by the next save.
fs::path temporary_sibling(const fs::path& file) {
    static std::mt19937_64 rng{std::random_device{}()};
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(rng()));
    return file.parent_path() / ("." + file.filename().string() + "." + hex + std::string(TemporarySuffix));
}

bool is_temporary_of(const std::string& entry, const std::string& file_name) {
    const std::string prefix = "." + file_name + ".";
    if (entry.size() <= prefix.size() + TemporarySuffix.size() ||
        entry.compare(0, prefix.size(), prefix) != 0 || !entry.ends_with(TemporarySuffix))
        return false;
    const std::string_view middle =
        std::string_view(entry).substr(prefix.size(), entry.size() - prefix.size() - TemporarySuffix.size());
    if (middle.size() > 16) return false;
    for (char c : middle)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Temporaries of a save of `file` that was interrupted (a full disk, a kill) would otherwise stay forever.
// One that a live save is still writing (another program's, or one of ours that takes no lock) stays.
void remove_leftover_temporaries(const fs::path& file) {
    const std::string name = file.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(directory_of(file), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        if (is_temporary_of(it->path().filename().string(), name) && it->is_regular_file(sec) &&
            !it->is_symlink(sec) && !temporary_in_use(it->path()))
            fs::remove(it->path(), sec);
    }
}

void remove_quietly(const fs::path& p) {
    std::error_code ignored;
    if (!p.empty()) fs::remove(p, ignored);
}

// One file on its way: its final target, held until it is in place, the complete temporary, and a copy of
// the old file while a set is being replaced.
struct Staged {
    DocumentLock lock;
    fs::path target;
    fs::path temporary;
    fs::path backup;
    bool replaces = false;
};

#ifndef _WIN32

std::optional<std::string> write_all(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

// Writes the temporary with the old file's mode (and owner, where allowed), flushed to disk.
std::optional<std::string> write_temporary(const Staged& s, std::string_view content) {
    struct stat old {};
    const bool keep = s.replaces && ::stat(s.target.c_str(), &old) == 0;
    const int fd = ::open(s.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return std::string(std::strerror(errno));
    mark_temporary_in_use(fd);
    std::optional<std::string> err;
    if (keep) {
        // The owner can only be kept by a privileged user, or the group by a member of it; otherwise the
        // file becomes the writer's, as any editor's save does.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            if (::fchown(fd, old.st_uid, old.st_gid) != 0)
                (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        if (::fchmod(fd, old.st_mode & 07777) != 0) err = std::strerror(errno);
    }
    if (!err) err = write_all(fd, content);
    if (!err && ::fsync(fd) != 0) err = std::strerror(errno);
    if (::close(fd) != 0 && !err) err = std::strerror(errno);
    return err;
}

// Makes the renames themselves durable.
void sync_directory(const fs::path& file) {
    const int fd = ::open(directory_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

#else

std::optional<std::string> write_temporary(const Staged& s, std::string_view content) {
    FILE* f = _wfopen(s.temporary.c_str(), L"wbx");
    if (!f) return std::string(std::strerror(errno));
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size() && std::fflush(f) == 0 &&
              _commit(_fileno(f)) == 0;
    int err = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) return std::string(std::strerror(err ? err : EIO));
    if (s.replaces) {
        std::error_code ec;
        fs::permissions(s.temporary, fs::status(s.target, ec).permissions(), ec);
    }
    return std::nullopt;
}

void sync_directory(const fs::path&) {}

#endif

// Resolves the target, checks that it may be replaced, and writes the complete temporary.
Status stage(const fs::path& path, std::string_view content, Staged& s) {
    const auto target = follow_links(path);
    if (!target) return write_error(path, "too many levels of symbolic links");
    s.target = *target;
    std::error_code ec;
    const fs::file_status st = fs::status(s.target, ec);
    if (fs::exists(st)) {
        if (fs::is_directory(st)) return write_error(s.target, "it is a directory");
        if (!fs::is_regular_file(st)) return write_error(s.target, "it is not a regular file");
        if (is_read_only(s.target)) return write_error(s.target, "the file is read-only");
        s.replaces = true;
    }
    if (Status locked = s.lock.acquire(s.target); locked.failed()) return locked;
    remove_leftover_temporaries(s.target);
    s.temporary = temporary_sibling(s.target);
    if (auto err = write_temporary(s, content)) {
        remove_quietly(s.temporary);
        return write_error(s.target, *err);
    }
    return {};
}

void discard(std::vector<Staged>& staged) {
    for (Staged& s : staged) {
        remove_quietly(s.temporary);
        remove_quietly(s.backup);
    }
}

// Keeps the old file under a temporary name until the whole set is in place: a hard link where the file
// system has them, a copy otherwise.
Status keep_old(Staged& s) {
    if (!s.replaces) return {};
    s.backup = temporary_sibling(s.target);
    std::error_code ec;
    fs::create_hard_link(s.target, s.backup, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(s.target, s.backup, ec);
    }
    if (ec) {
        s.backup.clear();
        return write_error(s.target,
                           "the old file cannot be kept while the set is replaced: " + ec.message());
    }
    return {};
}

Status commit(std::vector<Staged>& staged) {
    const bool set = staged.size() > 1;
    if (set)
        for (Staged& s : staged)
            if (Status kept = keep_old(s); kept.failed()) {
                discard(staged);
                return kept;
            }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        std::error_code ec;
        fs::rename(staged[i].temporary, staged[i].target, ec);
        if (!ec) {
            staged[i].temporary.clear();
            continue;
        }
        // Put back the files already replaced, so the set stays the old one.
        for (std::size_t j = 0; j < i; ++j) {
            std::error_code rec;
            if (!staged[j].backup.empty()) {
                fs::rename(staged[j].backup, staged[j].target, rec);
                staged[j].backup.clear(); // put back, or left where it is rather than lost
            } else {
                fs::remove(staged[j].target, rec);
            }
        }
        discard(staged);
        return write_error(staged[i].target, ec.message());
    }
    discard(staged); // the backups
    for (const Staged& s : staged)
        sync_directory(s.target);
    return {};
}

} // namespace

bool is_read_only(const fs::path& path) {
    std::error_code ec;
    const fs::perms p = fs::status(path, ec).permissions();
    if (ec) return false;
    constexpr fs::perms any_write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((p & any_write) == fs::perms::none) return true;
#ifdef _WIN32
    return false;
#else
    return ::access(path.c_str(), W_OK) != 0 && errno != ENOENT;
#endif
}

std::optional<fs::path> follow_links(const fs::path& path) {
    fs::path p = path;
    for (int hops = 0; hops < MaxLinkHops; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        const fs::path link = fs::read_symlink(p, ec);
        if (ec) return p; // the write reports what is wrong with it
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return std::nullopt;
}

Status write_file_atomic(const fs::path& path, std::string_view content) {
    const FileToWrite file{path, content};
    return write_files_atomic(std::span<const FileToWrite>(&file, 1));
}

Status write_files_atomic(std::span<const FileToWrite> files) {
    std::vector<Staged> staged(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        if (Status staging = stage(files[i].path, files[i].content, staged[i]); staging.failed()) {
            discard(staged);
            return staging;
        }
    return commit(staged);
}

} // namespace gw
