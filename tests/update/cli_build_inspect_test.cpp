// gatewright-cli build and inspect as scripts use them: exit status 0 / 1 / 2, byte-exact output files,
// one-line errors.
#include <algorithm>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "support/programs.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::read_file;
using gw::test::run_cli;
using gw::test::write_file;

const fs::path Examples = GW_EXAMPLES_DIR;

std::set<std::string> bank_files(const fs::path& dir) {
    std::set<std::string> out;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".bin") out.insert(e.path().filename().string());
    return out;
}

TEST(CliBuildInspect, TheSamplesBuildToTheirGoldenFilesAndInspectAsSound) {
    gw::test::TempDir work;
    for (const char* sample : {"sample-ip", "sample-mstp"}) {
        SCOPED_TRACE(sample);
        const fs::path site = work / sample;
        fs::create_directories(site);
        for (const char* doc : {"ParGen.xml", "M_Bus.xml", "BACnet_BDT.xml"})
            fs::copy(Examples / sample / doc, site / doc);
        const auto built = run_cli({"build", site.string()});
        ASSERT_EQ(built.status, 0) << built.err;

        const fs::path golden = Examples / sample / "bin";
        const auto files = bank_files(golden);
        ASSERT_FALSE(files.empty());
        EXPECT_EQ(bank_files(site / "bin"), files);
        for (const std::string& f : files) {
            EXPECT_TRUE(read_file(site / "bin" / f) == read_file(golden / f))
                << f << " differs from the golden file";
            EXPECT_EQ(run_cli({"inspect", (golden / f).string()}).status, 0) << f;
            const auto json = run_cli({"inspect", "--json", (golden / f).string()});
            EXPECT_EQ(json.status, 0) << f;
            EXPECT_NE(json.out.find("\"sound\": true"), std::string::npos) << f << "\n" << json.out;
        }
        if (std::string(sample) == "sample-ip") {
            EXPECT_NE(built.out.find("Total                 20 of 2048 records"), std::string::npos)
                << built.out;
            EXPECT_NE(built.out.find("M-Bus section         360 of 63360 bytes"), std::string::npos)
                << built.out;
        }
    }
}

// What inspect shows of the samples' bank files, as text and as JSON, held line for line.
TEST(CliBuildInspect, InspectShowsTheSamplesAsTheirGoldens) {
    const fs::path goldens = gw::test::fixture("update/inspect");
    for (const char* sample : {"sample-ip", "sample-mstp"})
        for (const std::string& f : bank_files(Examples / sample / "bin")) {
            SCOPED_TRACE(std::string(sample) + "/" + f);
            const std::string bank = (Examples / sample / "bin" / f).string();
            EXPECT_EQ(run_cli({"inspect", bank}).out, read_file(goldens / sample / (f + ".txt")));
            EXPECT_EQ(run_cli({"inspect", "--json", bank}).out, read_file(goldens / sample / (f + ".json")));
        }
}

// Damaged copies: the fields as read and every problem found, held line for line.
TEST(CliBuildInspect, InspectShowsTheProblemsOfDamagedCopiesAsTheirGoldens) {
    const auto put32 = [](std::string& b, std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>(v >> (8 * i));
    };
    const auto get32 = [](const std::string& b, std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v |= std::uint32_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
        return v;
    };
    gw::test::TempDir work;
    struct Case {
        const char* sample;
        const char* file;
        const char* golden;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"sample-ip", "bank3.bin", "k310.txt",
         [&](std::string& b) {
             b[0x18800 + 100] = 1;              // outside the named fields; the checksum fails too
             put32(b, 0x18800 + 640, 99);       // Analog_Input_Objects against the table
             put32(b, 16 + 8, 1);               // object 1's name outside the name area
             put32(b, 0x19000 + 5, 0xFFFFFFFF); // the M-Bus trailer outside the section
         }},
        {"sample-ip", "bank1.bin", "legacy-ip.txt", [&](std::string& b) { put32(b, 2048 + 5, 3); }},
        {"sample-mstp", "bank1.bin", "legacy-mstp.txt",
         [&](std::string& b) {
             put32(b, get32(b, 8) + 62, 99); // Total_Objects
             put32(b, 12 + 7, 0xFFFFFF);     // where node 1's variables lie
         }},
    };
    const fs::path goldens = gw::test::fixture("update/inspect/damaged");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        std::string bytes = read_file(Examples / c.sample / "bin" / c.file);
        c.damage(bytes);
        write_file(work / c.golden / c.file, bytes);
        const auto r = run_cli({"inspect", (work / c.golden / c.file).string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, read_file(goldens / c.golden));
    }
}

// Errors: one line on standard error naming the file or value at fault, status 1, and no bank files.
TEST(CliBuildInspect, ErrorsAreOneLineNamingWhatIsWrong) {
    gw::test::TempDir work;
    write_file(work / "broken" / "ParGen.xml", "<Par_Gen><BACnet_Type>");
    write_file(work / "cut" / "bank3.bin", "x");
    write_file(work / "bank7.bin", "x");
    // Nothing larger than the largest bank file is read.
    write_file(work / "big" / "bank1.bin", std::string(196610, 'x'));
    // A directory that holds no document is no configuration: no default bank files for a mistyped path.
    fs::create_directories(work / "not-a-configuration");

    struct Case {
        std::vector<std::string> args;
        std::string named; // empty: only the status and the single line are checked
    };
    const Case cases[] = {
        {{"build", (work / "no-such-configuration").string()}, "no-such-configuration"},
        {{"build", (work / "broken").string()}, "ParGen.xml"},
        {{"build", (work / "not-a-configuration").string()},
         "holds none of ParGen.xml, M_Bus.xml, BACnet_BDT.xml"},
        {{"inspect", (work / "cut" / "bank3.bin").string()},
         "bank3.bin: 1 bytes, but a K310 image has 165880"},
        {{"inspect", (work / "bank7.bin").string()}, "bank7.bin"},
        {{"inspect", (work / "missing" / "bank1.bin").string()}, "bank1.bin"},
        {{"inspect", (work / "big" / "bank1.bin").string()}, "196610 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto r = run_cli(c.args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    for (const char* dir : {"broken", "not-a-configuration"})
        EXPECT_FALSE(fs::exists(work / dir / "bin")) << dir;

    EXPECT_EQ(run_cli({"inspect"}).status, 2);
    EXPECT_EQ(run_cli({"build"}).status, 2);
}

// A bank file of a set that does not match its manifest (a build killed while it replaced the files) is
// not shown; a bank file without a set around it is.
TEST(CliBuildInspect, ABankFileOfAPartWrittenSetIsRefused) {
    gw::test::TempDir work;
    const fs::path site = work / "site";
    for (const char* doc : {"ParGen.xml", "M_Bus.xml", "BACnet_BDT.xml"})
        write_file(site / doc, read_file(Examples / "sample-ip" / doc));
    ASSERT_EQ(run_cli({"build", site.string()}).status, 0);
    EXPECT_EQ(run_cli({"inspect", (site / "bin" / "bank3.bin").string()}).status, 0);

    write_file(site / "bin" / "bank1.bin", read_file(Examples / "sample-mstp" / "bin" / "bank1.bin"));
    const auto r = run_cli({"inspect", "--json", (site / "bin" / "bank3.bin").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: \"" + (site / "bin" / "bank1.bin").string() +
                         "\" does not match the set's manifest banks.sha256; build the bank files again\n");
    EXPECT_TRUE(r.out.empty());

    fs::copy(site / "bin" / "bank3.bin", work / "bank3.bin");
    EXPECT_EQ(run_cli({"inspect", (work / "bank3.bin").string()}).status, 0);
    ASSERT_EQ(run_cli({"build", site.string()}).status, 0);
    EXPECT_EQ(run_cli({"inspect", (site / "bin" / "bank3.bin").string()}).status, 0);
}

// A section beyond its place in the image is refused like too many objects: one line, nothing written.
TEST(CliBuildInspect, AnMBusSectionBeyondItsPlaceIsRefused) {
    gw::test::TempDir work;
    std::string vars;
    for (int i = 0; i < 1000; ++i)
        vars += "<Variabile Enable=\"1\" Type=\"30\" Dim=\"2\"/>";
    std::string network = "<M-Bus_Network>";
    for (const char* id : {"1", "2", "3"})
        network += std::string("<Nodo ID_Primary=\"") + id + "\">" + vars + "</Nodo>";
    write_file(work / "overflow" / "M_Bus.xml", network + "</M-Bus_Network>");

    const auto r = run_cli({"build", (work / "overflow").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: Error!!! Too many varaibles selected for M-Bus. The M-Bus section needs 72082 "
                     "bytes; the image holds 63360.\n");
    EXPECT_FALSE(fs::exists(work / "overflow" / "bin"));
}

} // namespace
