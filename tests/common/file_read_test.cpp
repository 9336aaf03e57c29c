/*
 * Checks read_regular_file against a size cap and file kinds. Every case is a temporary entry
 * checked for its LoadState and, on failure, for the start of its message.
 */
#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/common/file_read.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ReadRegularFile, OnlyRegularFilesWithinTheCap) {
    gw::test::TempDir dir;
    gw::test::write_file(dir / "ten", "0123456789");
    gw::test::write_file(dir / "empty", "");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // A sparse file: as large as it says without the disk space.
    gw::test::write_file(dir / "huge", "");
    // 1 << 40 is 1099511627776 bytes, the size the expected message reports.
    fs::resize_file(dir / "huge", 1ull << 40);

    struct Case {
        const char* name;
        std::uintmax_t cap;
        gw::LoadState status;
        // Empty for states other than Failed, which the loop does not check.
        const char* error; // part of the message, after the file's name
    } cases[] = {
        {"ten", 10, gw::LoadState::Read, ""},
        {"empty", 0, gw::LoadState::Read, ""},
        {"ten", 9, gw::LoadState::Failed, "10 bytes, more than a file of its kind can hold (9 bytes)"},
        {"huge", gw::MaxDocumentBytes, gw::LoadState::Failed, "1099511627776 bytes, more than"},
        {"folder", 100, gw::LoadState::Failed, "it is a directory"},
        {"fifo", 100, gw::LoadState::Failed, "it is not a regular file"}, // and does not wait for a writer
        {"missing", 100, gw::LoadState::Missing, ""},
        {"ten/below", 100, gw::LoadState::Missing, ""},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / c.name;
        const gw::Loaded<std::string> r = gw::read_regular_file(file, c.cap);
        EXPECT_EQ(r.state(), c.status) << c.name;
        if (c.status == gw::LoadState::Failed) {
            // rfind with position 0 finds only a match at the start, so this checks that the
            // message begins with the quoted path and reason.
            EXPECT_EQ(r.message().rfind("Cannot read \"" + file.string() + "\": " + c.error, 0), 0u)
                << r.message();
        }
    }
    EXPECT_EQ(gw::read_regular_file(dir / "ten", 10).value(), "0123456789");
    // read_file refuses a FIFO too.
    EXPECT_TRUE(gw::read_file(dir / "fifo").failed());
}

} // namespace
