// Runs the built gatewright-cli.
#include <sys/wait.h>

#include <cstdlib>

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

TEST(CliLangTemplate, MissingOutputIsBadUsage) {
    test::TempDir dir;
    EXPECT_EQ(run("lang-template", dir / "err.txt"), 2);
}

} // namespace
} // namespace gw
