// Runs the built gatewright-cli.
#include <sys/wait.h>

#include <sys/stat.h>

#include <cstdlib>
#include <future>

#include <gtest/gtest.h>

#include "lang/language_template.hpp"
#include "support/temp_dir.hpp"

namespace gw {
namespace {

int run(const std::string& arguments, const std::filesystem::path& err) {
    std::string command = std::string("'") + GW_CLI_PATH + "' " + arguments + " 2>'" + err.string() + "'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CliLangTemplate, WritesTheTemplate) {
    test::TempDir dir;
    auto out = dir / "English template.lng";
    ASSERT_EQ(run("lang-template '" + out.string() + "'", dir / "err.txt"), 0);
    const std::string file = test::read_file(out);
    EXPECT_EQ(file.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(file, language_template(LanguageTable{}));
    EXPECT_EQ(test::read_file(dir / "err.txt"), "");
}

TEST(CliLangTemplate, UnwritablePathNamesTheFile) {
    test::TempDir dir;
    auto out = dir / "missing" / "out.lng";
    EXPECT_EQ(run("lang-template '" + out.string() + "'", dir / "err.txt"), 1);
    const std::string err = test::read_file(dir / "err.txt");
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

    ASSERT_EQ(run("lang-template - >'" + (dir / "stdout.txt").string() + "'", dir / "err.txt"), 0);
    EXPECT_EQ(test::read_file(dir / "stdout.txt"), expected);
    EXPECT_FALSE(fs::exists(fs::current_path() / "-"));

    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    auto reader = std::async(std::launch::async, [&] { return test::read_file(dir / "fifo"); });
    ASSERT_EQ(run("lang-template '" + (dir / "fifo").string() + "'", dir / "err.txt"), 0);
    EXPECT_EQ(reader.get(), expected);
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));

    test::write_file(dir / "Mine.lng", "old");
    fs::permissions(dir / "Mine.lng", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("Mine.lng", dir / "Link.lng");
    ASSERT_EQ(run("lang-template '" + (dir / "Link.lng").string() + "'", dir / "err.txt"), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "Link.lng"));
    EXPECT_EQ(test::read_file(dir / "Mine.lng"), expected);
    EXPECT_EQ(fs::status(dir / "Mine.lng").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    EXPECT_EQ(run("lang-template '" + dir.path().string() + "'", dir / "err.txt"), 1);
    EXPECT_EQ(test::read_file(dir / "err.txt"),
              "error: Cannot write \"" + dir.path().string() + "\": it is a directory\n");
}

TEST(CliLangTemplate, MissingOutputIsBadUsage) {
    test::TempDir dir;
    EXPECT_EQ(run("lang-template", dir / "err.txt"), 2);
}

} // namespace
} // namespace gw
