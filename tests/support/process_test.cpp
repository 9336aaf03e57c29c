/*
 * Checks the program-starting helpers against /bin/sh and /bin/cat: run_program's argument
 * passing, input, environment, status, time limit and start failure, and Process's line-by-line
 * exchange and its end by signal. Each test compares what the program wrote and how it ended.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>

#include "support/process.hpp"

namespace {

using gw::test::Process;
using gw::test::ProcessOptions;
using gw::test::run_program;

TEST(RunProgram, ArgumentsReachTheProgramAsTheyStand) {
    // "sh" becomes $0, so only the five arguments after it are printed, each followed by '|'. The
    // quotes, dollar sign and semicolon arrive literally, and the empty last argument shows as the
    // final "||".
    const auto r = run_program("/bin/sh", {"-c", "printf '%s|' \"$@\"", "sh", "a b", "$HOME", ";", "'", ""});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "a b|$HOME|;|'||");
}

TEST(RunProgram, InputOutputErrorsStatusAndEnvironment) {
    ProcessOptions o;
    o.input = "typed";
    o.environment = {{"GW_PROBE", "set"}};
    const auto r =
        run_program("/bin/sh", {"-c", "cat; printf ' %s' \"$GW_PROBE\"; echo oops >&2; exit 3"}, o);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "typed set");
    EXPECT_EQ(r.err, "oops\n");

    // Without input, standard input is empty rather than the test's own.
    EXPECT_EQ(run_program("/bin/cat", {}).out, "");
}

// More than a pipe holds, in both directions at once.
TEST(RunProgram, LargeInputAndOutputDoNotBlock) {
    ProcessOptions o;
    // 3 << 20 is 3,145,728 bytes. cat echoes them to standard output while they are still being
    // written, then a million bytes go to standard error.
    o.input = std::string(3 << 20, 'x');
    const auto r = run_program("/bin/sh", {"-c", "cat; cat /dev/zero | head -c 1000000 >&2"}, o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.size(), 3u << 20);
    EXPECT_EQ(r.err.size(), 1000000u);
}

TEST(RunProgram, AProgramThatEndsBySignalHasNoStatus) {
    // The shell kills itself with SIGTERM, so it never exits by itself and the status stays -1.
    EXPECT_EQ(run_program("/bin/sh", {"-c", "kill -TERM $$"}).status, -1);
}

TEST(RunProgram, AProgramPastItsTimeLimitIsKilledAndFailsTheTest) {
    ProcessOptions o;
    o.time_limit = std::chrono::milliseconds(100);
    gw::test::ProcessResult r;
    // The kill must report a test failure whose message contains "sleep 60". The assignment inside
    // the macro still sets r.
    EXPECT_NONFATAL_FAILURE(r = run_program("/bin/sh", {"-c", "exec sleep 60"}, o), "sleep 60");
    EXPECT_EQ(r.status, -1);
}

TEST(RunProgram, AProgramThatCannotStartThrows) {
    // A program that cannot be started throws rather than returning a status.
    EXPECT_THROW(run_program("/nonexistent/program", {}), std::runtime_error);
}

TEST(Process, ConversesThroughItsPipes) {
    Process::Options o;
    o.piped_input = true;
    Process p("/bin/cat", {}, o);
    p.write("first\nsecond");
    EXPECT_EQ(p.read_line(std::chrono::seconds(30)), "first");
    // After 10 ms there is no whole line yet, so nothing is returned. The partial "second" stays
    // buffered and the next read_line returns it once the newline arrives.
    EXPECT_EQ(p.read_line(std::chrono::milliseconds(10)), std::nullopt); // no end of line yet
    p.write("\n");
    EXPECT_EQ(p.read_line(std::chrono::seconds(30)), "second");
    // Closing input lets cat end, so nothing is left to read and its status is 0.
    p.close_input();
    EXPECT_EQ(p.read_rest(), "");
    EXPECT_EQ(p.wait(), 0);
}

TEST(Process, ASignalEndsIt) {
    Process p("/bin/sh", {"-c", "echo ready; exec sleep 60"});
    EXPECT_EQ(p.read_line(std::chrono::seconds(30)), "ready");
    // exec made sleep replace the shell, so SIGINT ends the program itself: wait reports -1 and
    // running() turns false.
    p.signal(SIGINT);
    EXPECT_EQ(p.wait(), -1);
    EXPECT_FALSE(p.running());
}

} // namespace
