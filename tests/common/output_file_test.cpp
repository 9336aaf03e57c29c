/*
 * Checks write_output_file. A FIFO is written to in place, while regular files and links are
 * replaced with their permissions kept. A new file is created, and a directory is refused with a
 * fixed message.
 */
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/common/output_file.hpp"
#include "support/result_checks.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::TempDir;

TEST(OutputFile, AFifoIsWrittenNeverReplaced) {
    TempDir dir;
    const fs::path fifo = dir / "out.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO blocks until the other end opens, so the reader must run on its own thread.
    // reader.get() returns once the writer closes and the reader sees end of file.
    auto reader = std::async(std::launch::async, [&] {
        std::ifstream in(fifo, std::ios::binary);
        std::ostringstream got;
        got << in.rdbuf();
        return got.str();
    });
    EXPECT_TRUE(gw::test::succeeded(gw::write_output_file(fifo, "line 1\r\nline 2\r\n")));
    EXPECT_EQ(reader.get(), "line 1\r\nline 2\r\n");
    // The FIFO is still a FIFO, so it was written through and not renamed over.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(OutputFile, RegularFilesAndLinksAreReplacedAtomicallyADirectoryIsRefused) {
    TempDir dir;
    gw::test::write_file(dir / "target.csv", "old");
    fs::permissions(dir / "target.csv", fs::perms::owner_read | fs::perms::owner_write);
    // Unlike the relative link in the atomic-file tests, this link has an absolute target.
    fs::create_symlink(dir / "target.csv", dir / "link.csv");

    EXPECT_TRUE(gw::test::succeeded(gw::write_output_file(dir / "link.csv", "new")));
    EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
    EXPECT_EQ(gw::test::read_file(dir / "target.csv"), "new");
    EXPECT_EQ(fs::status(dir / "target.csv").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_TRUE(gw::test::succeeded(gw::write_output_file(dir / "fresh.csv", "made")));
    EXPECT_EQ(gw::test::read_file(dir / "fresh.csv"), "made");

    fs::create_directory(dir / "folder");
    auto error = gw::write_output_file(dir / "folder", "x");
    ASSERT_TRUE(error.failed());
    // The whole message is compared: the quoted path followed by "it is a directory".
    EXPECT_EQ(error.message(), "Cannot write \"" + (dir / "folder").string() + "\": it is a directory");
}

} // namespace
