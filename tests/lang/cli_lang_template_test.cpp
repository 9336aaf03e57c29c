// Runs the built gatewright-cli.
#include <sys/stat.h>

#include <future>

#include <gtest/gtest.h>

#include "core/lang/language_template.hpp"
#include "support/programs.hpp"
#include "support/temp_dir.hpp"

namespace gw {
namespace {

using test::run_cli;

// The file must start with the UTF-8 byte-order mark and match language_template for a default
// table byte for byte, with nothing on standard error. The blank in the file name checks that the
// path reaches the program as one argument.
TEST(CliLangTemplate, WritesTheTemplate) {
    test::TempDir dir;
    auto out = dir / "English template.lng";
    const auto r = run_cli({"lang-template", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string file = test::read_file(out);
    EXPECT_EQ(file.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(file, language_template(LanguageTable{}));
    EXPECT_EQ(r.err, "");
}

// The parent directory does not exist, so the write fails with status 1 and exactly one line on
// standard error naming the full path, and no file is left behind.
TEST(CliLangTemplate, UnwritablePathNamesTheFile) {
    test::TempDir dir;
    auto out = dir / "missing" / "out.lng";
    const auto r = run_cli({"lang-template", out.string()});
    EXPECT_EQ(r.status, 1);
    const std::string& err = r.err;
    EXPECT_NE(err.find(out.string()), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// What already stands at OUTPUT decides how it is written: standard output for "-", in place for a FIFO,
// through a link to its target, and a replaced file keeps its mode.
TEST(CliLangTemplate, OutputsThatAreNoPlainFileAreWrittenNotReplaced) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const std::string expected = language_template(LanguageTable{});

    const auto to_stdout = run_cli({"lang-template", "-"});
    ASSERT_EQ(to_stdout.status, 0) << to_stdout.err;
    EXPECT_EQ(to_stdout.out, expected);
    EXPECT_FALSE(fs::exists(fs::current_path() / "-"));

    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Opening a FIFO for writing waits until a reader opens it, so the reader starts on its own
    // thread before the program runs. Afterwards the path must still be a FIFO and not a file put
    // in its place.
    auto reader = std::async(std::launch::async, [&] { return test::read_file(dir / "fifo"); });
    ASSERT_EQ(run_cli({"lang-template", (dir / "fifo").string()}).status, 0);
    EXPECT_EQ(reader.get(), expected);
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));

    test::write_file(dir / "Mine.lng", "old");
    fs::permissions(dir / "Mine.lng", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link target is relative, so it resolves inside dir. The program must write through the
    // link into Mine.lng, leave the link in place, and keep the mode set just above.
    fs::create_symlink("Mine.lng", dir / "Link.lng");
    ASSERT_EQ(run_cli({"lang-template", (dir / "Link.lng").string()}).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "Link.lng"));
    EXPECT_EQ(test::read_file(dir / "Mine.lng"), expected);
    EXPECT_EQ(fs::status(dir / "Mine.lng").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A directory given as output is refused with status 1 and this exact message.
    const auto on_directory = run_cli({"lang-template", dir.path().string()});
    EXPECT_EQ(on_directory.status, 1);
    EXPECT_EQ(on_directory.err, "error: Cannot write \"" + dir.path().string() + "\": it is a directory\n");
}

// Status 2 stands for a wrong command line, apart from status 1 for a failed write.
TEST(CliLangTemplate, MissingOutputIsBadUsage) {
    EXPECT_EQ(run_cli({"lang-template"}).status, 2);
}

} // namespace
} // namespace gw
