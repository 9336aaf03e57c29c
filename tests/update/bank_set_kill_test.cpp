// gatewright-cli build killed at any moment while it replaces the bank files (each rename slowed down so
// that kills land between them) never leaves files that the check before an update takes for a set: what
// passes is exactly one build's files, whole.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "support/programs.hpp"
#include "support/temp_dir.hpp"
#include "core/image/bank_set.hpp"
#include "core/image/image_builder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using gw::test::read_file;
using gw::test::write_file;

const fs::path Examples = GW_EXAMPLES_DIR;
using Files = std::map<std::string, std::string>;

Files bank_files_in(const fs::path& bin) {
    Files out;
    for (std::string_view name : gw::BankFileNames)
        if (fs::exists(bin / name)) out[std::string(name)] = read_file(bin / name);
    return out;
}

int rounds() {
    const char* v = std::getenv("GW_KILL_ROUNDS");
    return v ? std::atoi(v) : 60;
}

TEST(BankSetKills, AKilledBuildNeverLeavesAMixTakenForASet) {
    gw::test::TempDir work;
    const fs::path site = work / "site";
    // Two configurations whose every bank file differs: BACnet/IP with bank2.bin, MS/TP on the K310 board
    // without (its set removes an earlier bank2.bin).
    const char* samples[] = {"sample-ip", "sample-mstp"};
    std::map<std::string, Files> sets;
    for (const char* sample : samples) {
        for (const char* doc : {"ParGen.xml", "M_Bus.xml", "BACnet_BDT.xml"})
            write_file(site / doc, read_file(Examples / sample / doc));
        fs::remove_all(site / "bin");
        gw::update::ImageBuilder builder;
        ASSERT_FALSE(builder.Compile(site).refusal);
        ASSERT_TRUE(builder.WriteBanks(site).ok());
        sets[sample] = bank_files_in(site / "bin");
    }

    gw::test::Process::Options slowed;
    slowed.environment = {{"LD_PRELOAD", GW_SLOW_RENAME_SHIM}, {"GW_SLOW_RENAME_US", "15000"}};
    // Under AddressSanitizer the shim comes before its runtime in the list of libraries.
    const char* asan = std::getenv("ASAN_OPTIONS");
    slowed.environment["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
    slowed.output_file = "/dev/null";
    auto build = [&] { return gw::test::Process(gw::test::cli_program(), {"build", site.string()}, slowed); };

    // How long a whole slowed build takes: kills are spread over it and a little beyond, so that some builds
    // end and the next kills land in the replacement of a whole set.
    const auto t0 = steady_clock::now();
    ASSERT_EQ(build().wait(), 0);
    const auto whole = duration_cast<microseconds>(steady_clock::now() - t0).count();

    std::mt19937 random(20240611);
    int odd = 0, whole_sets = 0;
    for (int round = 0; round < rounds(); ++round) {
        const char* sample = samples[random() % 2];
        for (const char* doc : {"ParGen.xml", "M_Bus.xml", "BACnet_BDT.xml"})
            write_file(site / doc, read_file(Examples / sample / doc));
        gw::test::Process killed = build();
        std::this_thread::sleep_for(
            microseconds(std::uniform_int_distribution<long>(0, whole * 5 / 4)(random)));
        killed.signal(SIGKILL);
        killed.wait();

        const gw::update::BankSetCheck check = gw::update::check_bank_set(site / "bin");
        if (!check.sound()) {
            ++odd;
            continue;
        }
        ++whole_sets;
        const Files left = bank_files_in(site / "bin");
        EXPECT_TRUE(left == sets["sample-ip"] || left == sets["sample-mstp"])
            << "round " << round << ": a set that is not one build's files passed the check";
    }
    std::printf("%d kills: %d left a whole set, %d a set the check refuses\n", rounds(), whole_sets, odd);
    // Both outcomes came up, so the kills landed inside the replacement as well as outside it.
    EXPECT_GT(odd, 0);
    EXPECT_GT(whole_sets, 0);

    // The next build makes the set whole again.
    ASSERT_EQ(build().wait(), 0);
    EXPECT_TRUE(gw::update::check_bank_set(site / "bin").sound());
}

} // namespace
