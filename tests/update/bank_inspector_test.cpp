// The support tool's reading of bank files: every file of a build, and any other content.
#include <random>

#include "core/image/bank_inspector.hpp"
#include "update_test_support.hpp"

namespace {

using namespace gw::test;
using gw::update::BankInspection;
using gw::update::inspect_bank;

// Sample projects with prebuilt bank files in their bin directories, under the examples directory
// the build names.
const std::filesystem::path Examples = GW_EXAMPLES_DIR;

Bytes golden(const char* sample, const char* file) {
    return ascii(read_file(Examples / sample / "bin" / file));
}

// Gives nullptr when the inspection has no section of that name, so callers assert on it before
// using it.
const gw::update::InspectSection* section(const BankInspection& b, const std::string& name) {
    for (const auto& s : b.sections)
        if (s.name == name) return &s;
    return nullptr;
}

// A field holds either text or an unsigned number; numbers come back in decimal so tests compare
// both as strings, and an absent field gives "<missing>" instead of throwing.
std::string field_text(const gw::update::InspectSection& s, const std::string& name) {
    for (const auto& f : s.fields)
        if (f.name == name) {
            if (const auto* t = std::get_if<std::string>(&f.value)) return *t;
            return std::to_string(std::get<std::uint64_t>(f.value));
        }
    return "<missing>";
}

TEST(BankInspector, ReadsEveryFileOfTheSamplesWithoutProblems) {
    for (const char* sample : {"sample-ip", "sample-mstp"})
        for (const auto& e : std::filesystem::directory_iterator(Examples / sample / "bin")) {
            if (e.path().extension() != ".bin") continue; // the set's manifest
            const Bytes b = ascii(read_file(e.path()));
            const auto outcome = inspect_bank(e.path().filename().string(), b);
            ASSERT_TRUE(outcome.bank) << outcome.error;
            // front() in the message is evaluated only when the expectation fails, that is, when
            // problems is not empty.
            EXPECT_TRUE(outcome.bank->problems.empty())
                << sample << "/" << e.path().filename() << ": " << outcome.bank->problems.front();
        }
}

TEST(BankInspector, NamesTheFieldsOfAK310Image) {
    const auto outcome = inspect_bank("bank3.bin", golden("sample-ip", "bank3.bin"));
    ASSERT_TRUE(outcome.bank);
    const BankInspection& b = *outcome.bank;
    EXPECT_EQ(b.kind, "K310 image");
    const auto* block = section(b, "parameter block");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->checksum_holds, true);
    EXPECT_EQ(field_text(*block, "IP_Address"), "10.1.2.30");
    EXPECT_EQ(field_text(*block, "Device_Name"), "Boiler House Gateway");
    EXPECT_EQ(field_text(*block, "BACnet_Port"), "47809");
    const auto* objects = section(b, "object table");
    ASSERT_TRUE(objects);
    EXPECT_EQ(field_text(*objects, "Objects"), "20");
    EXPECT_EQ(std::get<std::string>(objects->records[1].fields.back().value), "Energy consumpti");
    const auto* mbus = section(b, "M-Bus section");
    ASSERT_TRUE(mbus);
    EXPECT_EQ(mbus->records.size(), 2u + 12 + 1); // nodes, variables, trailer
    const std::string text = gw::update::format_inspection(b);
    EXPECT_NE(text.find("VIF_ASCII=\"abc\""), std::string::npos);
    EXPECT_NE(text.find("checksum holds"), std::string::npos);
}

// The name is no guide to the form: both files are called bank1.bin. The MS/TP one is passed as
// "BANK1.BIN" and is still taken for a bank file.
TEST(BankInspector, TellsTheTwoFormsOfBank1ApartByContent) {
    EXPECT_EQ(inspect_bank("bank1.bin", golden("sample-ip", "bank1.bin")).bank->kind,
              "legacy BACnet/IP image");
    const auto mstp = inspect_bank("BANK1.BIN", golden("sample-mstp", "bank1.bin"));
    ASSERT_TRUE(mstp.bank);
    EXPECT_EQ(mstp.bank->kind, "legacy MS/TP image");
    EXPECT_EQ(field_text(*section(*mstp.bank, "trailer"), "Total_Objects"), "8");
}

TEST(BankInspector, ReportsAChecksumThatDoesNotHold) {
    Bytes b = golden("sample-ip", "bank1_ESP32.bin");
    // The low bit of one byte at offset 100 changes content but not size, so the file is still
    // read as a parameter block and only the checksum can tell.
    b[100] ^= 1;
    const auto outcome = inspect_bank("bank1_ESP32.bin", b);
    ASSERT_TRUE(outcome.bank);
    EXPECT_EQ(section(*outcome.bank, "parameter block")->checksum_holds, false);
    ASSERT_FALSE(outcome.bank->problems.empty());
    EXPECT_NE(outcome.bank->problems.front().find("does not hold"), std::string::npos);
}

TEST(BankInspector, RefusesWhatIsNoBankFile) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* says;
    } cases[] = {
        {"bank3.bin", Bytes(1000, 0), "bank3.bin: 1000 bytes, but a K310 image has 165880"},
        {"bank1_ESP32.bin", Bytes(), "bank1_ESP32.bin: 0 bytes, but an ESP32 parameter block has 2048"},
        {"bank2.bin", Bytes(5, 1), "bank2.bin: 5 bytes"},
        {"bank1.bin", Bytes(4000, 0xEE), "bank1.bin: neither"},
        {"notes.txt", Bytes(10, 0), "notes.txt: not a bank file name"},
        // Larger than the largest bank file, however it begins.
        {"bank1.bin", cat({le32(250000), zeros(0x30002 - 4)}),
         "bank1.bin: 196610 bytes, but no bank file has more than 196609"},
    };
    // rfind at position 0 tests for a prefix, so the message may add detail after the expected
    // words. In the last case the four-byte 250000 plus 0x30002 - 4 zeros make 0x30002 = 196610
    // bytes, one more than the largest bank file.
    for (const Case& c : cases) {
        const auto outcome = inspect_bank(c.name, c.bytes);
        EXPECT_FALSE(outcome.bank) << c.name;
        EXPECT_EQ(outcome.error.rfind(c.says, 0), 0u) << outcome.error;
    }
}

// Damaged files of the right size: the tool says what is wrong and never reads outside the file.
TEST(BankInspector, DamagedContentGivesProblemsNotCrashes) {
    // A fixed seed damages the files the same way on every run, so a failure repeats.
    std::mt19937 rng(42);
    const char* files[][2] = {{"sample-ip", "bank3.bin"},   {"sample-ip", "bank2_ESP32.bin"},
                              {"sample-ip", "bank1.bin"},   {"sample-ip", "bank2.bin"},
                              {"sample-mstp", "bank1.bin"}, {"sample-mstp", "bank3.bin"}};
    for (const auto& f : files) {
        const Bytes original = golden(f[0], f[1]);
        for (int round = 0; round < 200; ++round) {
            Bytes b = original;
            // Each round overwrites 1 to 40 bytes; every third round also cuts the file to a
            // length from 0 to its full size.
            const int flips = 1 + int(rng() % 40);
            for (int i = 0; i < flips; ++i)
                b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
            if (round % 3 == 0) b.resize(rng() % (b.size() + 1)); // cut short as well
            const auto outcome = inspect_bank(f[1], b);
            // Formatting walks the same fields again, so it is run as well; these rounds pass as
            // long as neither call crashes.
            if (outcome.bank) (void)gw::update::format_inspection(*outcome.bank);
        }
        // A file of the right size but wholly random, if accepted at all, must come with problems.
        // Its first four bytes are set to the little-endian 12 that MS/TP bank1.bin files carry,
        // while IP ones carry 250000.
        Bytes random(original.size());
        for (auto& x : random)
            x = static_cast<std::uint8_t>(rng());
        random[0] = 12, random[1] = random[2] = random[3] = 0; // bank1.bin: looks like MS/TP at first
        const auto outcome = inspect_bank(f[1], random);
        if (outcome.bank) {
            EXPECT_FALSE(outcome.bank->problems.empty()) << f[1];
        }
    }
}

} // namespace
