// Writing the bank files, and the builder's state reused from one build to the next.
#include <filesystem>

#include "support/result_checks.hpp"
#include "core/image/bank_set.hpp"
#include "update_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace gw::test;

std::vector<std::string> files_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// bank2.bin is built for BACnet/IP only. One an earlier BACnet/IP build left would go to the updater
// with the set of another type, whose parameter file names it too: it is removed with the new set.
TEST(BankFiles, Bank2IsWrittenOnlyForBacnetIpAndAnEarlierOneGoes) {
    Project p;
    const fs::path bin = p.dir() / "bin";
    for (const char* type : {"1", "0", "2", "0", "5"}) {
        p.write("ParGen.xml", pargen({{"BACnet_Type", type}}));
        ASSERT_FALSE(p.build().report.refusal);
        const bool ip = type[0] == '0';
        EXPECT_EQ(p.builder().banks().size(), ip ? 5u : 4u) << type;
        ASSERT_TRUE(gw::test::succeeded(p.builder().WriteBanks(p.dir())));
        std::vector<std::string> expected{"bank1.bin",       "bank1_ESP32.bin", "bank2.bin",
                                          "bank2_ESP32.bin", "bank3.bin",       "banks.sha256"};
        if (!ip) expected.erase(expected.begin() + 2);
        EXPECT_EQ(files_in(bin), expected) << type;
        EXPECT_EQ(le(ascii(read_file(bin / "bank1.bin")), 0, 4), ip ? 250000u : 12u) << type;
        EXPECT_TRUE(gw::update::check_bank_set(bin).sound()) << type;
    }
}

TEST(BankFiles, AFileThatCannotBeWrittenIsReportedWithTheSystemsWords) {
    Project p;
    ASSERT_FALSE(p.build().report.refusal);
    write_file(p.dir() / "bin", "a file where the directory belongs");
    const auto err = p.builder().WriteBanks(p.dir());
    ASSERT_TRUE(err.failed());
    EXPECT_NE(err.message().find((p.dir() / "bin").string() + "/"), std::string::npos) << err.message();
    EXPECT_NE(err.message().find("Not a directory"), std::string::npos) << err.message();
}

TEST(BankFiles, TheFilesAreReplacedAsOneSet) {
    Project p;
    p.write("ParGen.xml", pargen({{"BACnet_IP4", "10"}}));
    ASSERT_FALSE(p.build().report.refusal);
    ASSERT_TRUE(gw::test::succeeded(p.builder().WriteBanks(p.dir())));
    const fs::path bin = p.dir() / "bin";
    const std::string old_bank1 = read_file(bin / "bank1.bin");

    // bank3.bin cannot be replaced: bank1.bin and bank2.bin, written before it, keep the old build, so the
    // device never gets two addresses from two builds. A temporary a killed save left goes too.
    fs::remove(bin / "bank3.bin");
    fs::create_directory(bin / "bank3.bin");
    write_file(bin / ".bank1.bin.00c0ffee.tmp", "left by a killed save");
    p.write("ParGen.xml", pargen({{"BACnet_IP4", "20"}}));
    ASSERT_FALSE(p.build().report.refusal);
    const auto err = p.builder().WriteBanks(p.dir());
    ASSERT_TRUE(err.failed());
    EXPECT_NE(err.message().find("bank3.bin"), std::string::npos) << err.message();
    EXPECT_EQ(read_file(bin / "bank1.bin"), old_bank1);
    EXPECT_EQ(files_in(bin), (std::vector<std::string>{"bank1.bin", "bank1_ESP32.bin", "bank2.bin",
                                                       "bank2_ESP32.bin", "bank3.bin", "banks.sha256"}));

    fs::remove(bin / "bank3.bin");
    ASSERT_TRUE(gw::test::succeeded(p.builder().WriteBanks(p.dir())));
    EXPECT_NE(read_file(bin / "bank1.bin"), old_bank1);
    EXPECT_TRUE(gw::update::check_bank_set(bin).sound());
}

TEST(BankFiles, AMissingBinDirectoryIsCreated) {
    Project p;
    ASSERT_FALSE(p.build().report.refusal);
    EXPECT_TRUE(gw::test::succeeded(p.builder().WriteBanks(p.dir())));
    EXPECT_EQ(fs::file_size(p.dir() / "bin" / "bank3.bin"), 165880u);
}

// Every build starts from the same state, whatever the builder built before.
TEST(ImageBuilderState, ABuilderReusedAcrossProjectsGivesWhatAFreshOneGives) {
    const std::string limited =
        pargen({{"BACnet_Type", "2"}, {"BACnet_Desc_Chars_Limit", "1"}, {"BACnet_EN_BBMD", "1"}});
    const std::string bbmd = pargen({{"BACnet_Type", "0"}, {"BACnet_EN_BBMD", "1"}});
    const std::string net = network(
        {node({{"ID_Primary", "1"}, {"Descrizione", "Meter"}},
              {variable(
                   {{"Enable", "1"}, {"Desc", "Value"}, {"Type", "21"}, {"Dim", "2"}, {"VIF_ASCII", "kWh"}}),
               variable({{"Enable", "1"}, {"Desc", "Text"}, {"Type", "0"}, {"Dim", "7"}, {"Length", "9"}})}),
         node({{"MBus_Type", "0"}, {"wMBus_En_Key", "1"}, {"wMBus_Key_3", "7"}},
              {variable({{"Enable", "1"}, {"Desc", "W"}, {"Type", "0"}, {"Dim", "2"}})})});
    const std::string rows =
        bdt({{{"Enable", "Y"}, {"IP_Address", "10.0.0.1"}, {"SubNet_Mask", "255.0.0.0"}}});

    Project reused;
    auto build_in = [&](Project& p, const std::string& pg, const std::string& mbus) {
        if (pg.empty())
            fs::remove(p.dir() / "ParGen.xml");
        else
            p.write("ParGen.xml", pg);
        p.write("M_Bus.xml", mbus);
        p.write("BACnet_BDT.xml", rows);
        return p.build();
    };
    build_in(reused, bbmd, net);
    build_in(reused, limited, net);
    // No ParGen.xml: nothing in the document clears the object limit; the build itself must.
    const Built second = build_in(reused, "", network({}));

    Project fresh;
    const Built expected = build_in(fresh, "", network({}));
    ASSERT_EQ(second.files.size(), expected.files.size());
    for (const auto& [name, bytes] : expected.files)
        EXPECT_TRUE(same_bytes(second[name], bytes)) << name;
    EXPECT_EQ(second.report.object_capacity, 2048u); // the limit of an earlier build does not linger
}

} // namespace
