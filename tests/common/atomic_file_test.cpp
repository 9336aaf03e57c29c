#include <csignal>
#include <filesystem>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "common/atomic_file.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::TempDir;

bool only_file_in(const fs::path& dir, const fs::path& file) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        ++n;
        if (e.path() != file) return false;
    }
    return n == 1;
}

TEST(AtomicFile, WritesAndReplacesWithoutLeavingTemporaries) {
    TempDir dir;
    const fs::path file = dir / "doc.xml";
    ASSERT_FALSE(gw::write_file_atomic(file, "first"));
    ASSERT_FALSE(gw::write_file_atomic(file, std::string("sec\0ond", 7)));
    EXPECT_EQ(gw::test::read_file(file), std::string("sec\0ond", 7));
    EXPECT_TRUE(only_file_in(dir.path(), file));
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileAndNamesTheFile) {
    TempDir dir;
    const fs::path file = dir / "doc.xml";
    ASSERT_FALSE(gw::write_file_atomic(file, "old content"));

    // A file size limit makes the write itself fail, whoever runs the test.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &small);
    auto error = gw::write_file_atomic(file, "a much longer new content");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    ASSERT_TRUE(error);
    EXPECT_NE(error->find(file.string()), std::string::npos) << *error;
    EXPECT_EQ(gw::test::read_file(file), "old content");
    EXPECT_TRUE(only_file_in(dir.path(), file));
}

TEST(AtomicFile, MissingDirectoryIsReported) {
    TempDir dir;
    auto error = gw::write_file_atomic(dir / "no-such-dir" / "x.bin", "x");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("x.bin"), std::string::npos);
}

TEST(AtomicFile, ReadFile) {
    TempDir dir;
    EXPECT_FALSE(gw::read_file(dir / "missing"));
    gw::test::write_file(dir / "empty", "");
    EXPECT_EQ(gw::read_file(dir / "empty"), std::string());
}

} // namespace
