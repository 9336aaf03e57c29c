/*
 * Checks that write_file_atomic and write_files_atomic replace documents whole or not at all, and
 * that DocumentLock holds other savers back. After each save the test lists the directory, so a
 * stray temporary or lock file makes it fail. FileSizeLimit makes a write fail on purpose by
 * lowering the process's file size limit for one block. Other cases cover embedded NUL bytes,
 * links, directories and FIFOs, leftover temporaries of earlier saves, and read_file on empty and
 * missing files.
 */
#include <algorithm>
#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core/common/atomic_file.hpp"
#include "core/common/document_lock.hpp"
#include "support/result_checks.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::TempDir;

// An empty directory leaves n at 0 and yields false, so `file` must exist as well as stand alone.
bool only_file_in(const fs::path& dir, const fs::path& file) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        ++n;
        // Stops at the first foreign entry, such as a temporary or lock file left beside the
        // document.
        if (e.path() != file) return false;
    }
    return n == 1;
}

// Sets a small file size limit for the current scope, so that a write fails whoever runs the test.
class FileSizeLimit {
public:
    // Only the soft limit is lowered and the hard limit is kept, so the destructor may raise it
    // again. SIGXFSZ is ignored because a write past RLIMIT_FSIZE otherwise raises that signal,
    // whose default action ends the process. With the signal ignored, the write fails with EFBIG
    // and the code under test sees an ordinary error.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // Puts back both the limit and the signal handler, so later tests write without the limit.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    // The limits in force before the constructor ran, captured by getrlimit.
    struct rlimit saved_ {};
    // The SIGXFSZ disposition that std::signal returned, restored on destruction.
    void (*old_handler_)(int) = nullptr;
};

// Sorted because directory iteration order is unspecified, so the test can compare against literal
// lists.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Sorting lets the expected lists be written alphabetically, e.g. {"fifo.xml", "folder.xml"}.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, WritesAndReplacesWithoutLeavingTemporaries) {
    TempDir dir;
    const fs::path file = dir / "doc.xml";
    ASSERT_TRUE(gw::test::succeeded(gw::write_file_atomic(file, "first")));
    // Built from a length of 7, so the NUL byte is part of the content; the read back must yield
    // all 7 bytes, not stop at "sec".
    ASSERT_TRUE(gw::test::succeeded(gw::write_file_atomic(file, std::string("sec\0ond", 7))));
    EXPECT_EQ(gw::test::read_file(file), std::string("sec\0ond", 7));
    EXPECT_TRUE(only_file_in(dir.path(), file));
}

// The file first holds 11 bytes; a 4-byte limit makes the 25-byte replacement fail. The old
// content must survive, and no temporary may be left.
TEST(AtomicFile, FailedWriteKeepsTheOldFileAndNamesTheFile) {
    TempDir dir;
    const fs::path file = dir / "doc.xml";
    ASSERT_TRUE(gw::test::succeeded(gw::write_file_atomic(file, "old content")));

    gw::Status error;
    {
        // The limit lives only inside this block, so the reads and listings below run without it.
        FileSizeLimit limit(4);
        error = gw::write_file_atomic(file, "a much longer new content");
    }

    ASSERT_TRUE(error.failed());
    // The message must contain the full path, not just the file name.
    EXPECT_NE(error.message().find(file.string()), std::string::npos) << error.message();
    EXPECT_EQ(gw::test::read_file(file), "old content");
    EXPECT_TRUE(only_file_in(dir.path(), file));
}

// A missing parent directory fails, and the message names the file.
TEST(AtomicFile, MissingDirectoryIsReported) {
    TempDir dir;
    auto error = gw::write_file_atomic(dir / "no-such-dir" / "x.bin", "x");
    ASSERT_TRUE(error.failed());
    EXPECT_NE(error.message().find("x.bin"), std::string::npos);
}

// The link target is relative, so it resolves against the link's own directory.
TEST(AtomicFile, FollowsALinkAndKeepsThePermissionBits) {
    TempDir dir;
    gw::test::write_file(dir / "real.xml", "old");
    fs::permissions(dir / "real.xml", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.xml", dir / "link.xml");

    // The save goes through the link: the link stays a link, the target gets the content, and the
    // target's mode 0640 is kept.
    ASSERT_TRUE(gw::test::succeeded(gw::write_file_atomic(dir / "link.xml", "new")));
    EXPECT_TRUE(fs::is_symlink(dir / "link.xml"));
    EXPECT_EQ(gw::test::read_file(dir / "real.xml"), "new");
    EXPECT_EQ(fs::status(dir / "real.xml").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A directory and a FIFO must be refused by name and left as they were.
TEST(AtomicFile, WhatIsNoRegularFileIsRefusedAndLeftAlone) {
    TempDir dir;
    fs::create_directory(dir / "folder.xml");
    ASSERT_EQ(::mkfifo((dir / "fifo.xml").c_str(), 0600), 0);
    for (const char* name : {"folder.xml", "fifo.xml"}) {
        auto error = gw::write_file_atomic(dir / name, "x");
        ASSERT_TRUE(error.failed()) << name;
        EXPECT_NE(error.message().find(name), std::string::npos) << error.message();
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.xml"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.xml"));
    // Only the two original entries remain, so a refused save leaves no temporary behind.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"fifo.xml", "folder.xml"}));
}

// Names of the form "." + document name + "." + hex digits + ".tmp" count as leftovers; both a
// one-digit and a sixteen-digit middle part are removed.
TEST(AtomicFile, TemporariesOfAnInterruptedSaveGoWithTheNextSave) {
    TempDir dir;
    const std::vector<std::string> leftovers = {".doc.xml.3f9a0c1d2e4b5a69.tmp", ".doc.xml.0.tmp"};
    // Names that are not our temporaries of doc.xml stay.
    const std::vector<std::string> others = {".doc.xml.notes", ".doc.xml.xyz.tmp", ".other.xml.0123.tmp",
                                             "doc.xml.0123.tmp"};
    for (const auto& n : leftovers)
        gw::test::write_file(dir / n, "partial");
    for (const auto& n : others)
        gw::test::write_file(dir / n, "keep");
    ASSERT_TRUE(gw::test::succeeded(gw::write_file_atomic(dir / "doc.xml", "saved")));
    // After the save, the directory should hold exactly the kept names plus the saved document.
    std::vector<std::string> expected = others;
    expected.push_back("doc.xml");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir.path()), expected);
}

// A locked temporary must survive the cleanup, while the unlocked one beside it must go.
TEST(AtomicFile, ATemporaryStillBeingWrittenIsLeftToItsSave) {
    TempDir dir;
    // Another save in progress holds its temporary open and locked.
    const fs::path live = dir / ".doc.xml.0123456789abcdef.tmp";
    gw::test::write_file(live, "half");
    const int fd = ::open(live.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // The lock lasts until close() after the assertions, so it is held throughout the save.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    gw::test::write_file(dir / ".doc.xml.0.tmp", "left by a killed save");
    ASSERT_TRUE(gw::test::succeeded(gw::write_file_atomic(dir / "doc.xml", "saved")));
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{".doc.xml.0123456789abcdef.tmp", "doc.xml"}));
    ::close(fd);
}

// While one DocumentLock holds the document, a save from another thread must wait until release()
// is called.
TEST(AtomicFile, ASaveWaitsWhileTheDocumentIsHeld) {
    TempDir dir;
    const fs::path file = dir / "doc.xml";
    gw::DocumentLock held;
    ASSERT_TRUE(gw::test::succeeded(held.acquire(file)));
    // The holder's own saves go through at once.
    ASSERT_TRUE(gw::test::succeeded(gw::write_file_atomic(file, "holder's")));

    // Atomic because the other thread sets it and the main thread reads it.
    std::atomic<bool> written{false};
    std::thread other([&] {
        EXPECT_TRUE(gw::test::succeeded(gw::write_file_atomic(file, "other's")));
        written = true;
    });
    // The pause gives the blocked save time to finish wrongly. It shows only that the save had not
    // completed within 200 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(written.load());
    EXPECT_EQ(gw::test::read_file(file), "holder's");
    // Releasing lets the waiting save proceed. join() makes sure it has finished before the file
    // is read.
    held.release();
    other.join();
    EXPECT_EQ(gw::test::read_file(file), "other's");
    // Nothing is left beside the document: neither the lock file nor a temporary.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"doc.xml"}));

    // Acquiring a lock in a missing directory fails, and the message starts with "Cannot write"
    // and the quoted path.
    gw::DocumentLock nowhere;
    const gw::Status refused = nowhere.acquire(dir / "missing" / "doc.xml");
    EXPECT_NE(refused.message().find("Cannot write \"" + (dir / "missing" / "doc.xml").string() + "\""),
              std::string::npos)
        << refused.message();
}

// A set is replaced only if every member can be written; otherwise none of the old files change.
TEST(AtomicFile, ASetIsReplacedOnlyWhenEveryFileIsComplete) {
    TempDir dir;
    const std::vector<std::string> names = {"bank1.bin", "bank2.bin", "bank3.bin"};
    // Pairs names[i] with contents[i], so `contents` needs at least as many entries as `names`.
    auto set_of = [&](const std::vector<std::string>& contents) {
        std::vector<gw::FileToWrite> set;
        for (std::size_t i = 0; i < names.size(); ++i)
            set.push_back({dir / names[i], contents[i]});
        return set;
    };
    const std::vector<std::string> old_set = {"old 1", "old 2", "old 3"};
    ASSERT_TRUE(gw::test::succeeded(gw::write_files_atomic(set_of(old_set))));

    // The third file cannot be written: the first two, already complete, must not replace their old ones.
    const std::vector<std::string> new_set = {"new 1", "new 2", std::string(100, '3')};
    gw::Status error;
    {
        // With a 50-byte limit, "new 1" and "new 2" fit but the 100-byte third content does not,
        // so the set must fail on bank3.bin.
        FileSizeLimit limit(50);
        error = gw::write_files_atomic(set_of(new_set));
    }
    ASSERT_TRUE(error.failed());
    EXPECT_NE(error.message().find("bank3.bin"), std::string::npos) << error.message();
    // A directory in place of the last file is refused before anything is replaced.
    fs::create_directory(dir / "bank4.bin");
    auto with_directory = set_of(new_set);
    // Four entries, the last of them a directory. The expectation below that all three banks keep
    // their old contents covers this failure too.
    with_directory.push_back({dir / "bank4.bin", "4"});
    EXPECT_TRUE(gw::write_files_atomic(with_directory).failed());

    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(gw::test::read_file(dir / names[i]), old_set[i]) << names[i];
    // The directory bank4.bin is the only addition; neither failed attempt left a temporary.
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"bank1.bin", "bank2.bin", "bank3.bin", "bank4.bin"}));

    // Without the limit, the same set replaces all three files and leaves nothing else behind.
    ASSERT_TRUE(gw::test::succeeded(gw::write_files_atomic(set_of(new_set))));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(gw::test::read_file(dir / names[i]), new_set[i]) << names[i];
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"bank1.bin", "bank2.bin", "bank3.bin", "bank4.bin"}));
}

// A missing file is absent rather than failed, and an empty file is found with empty content, so
// the two cases stay distinct.
TEST(AtomicFile, ReadFile) {
    TempDir dir;
    EXPECT_TRUE(gw::read_file(dir / "missing").absent());
    gw::test::write_file(dir / "empty", "");
    const gw::Loaded<std::string> empty = gw::read_file(dir / "empty");
    EXPECT_TRUE(empty.found());
    EXPECT_EQ(empty.value(), std::string());
}

} // namespace
