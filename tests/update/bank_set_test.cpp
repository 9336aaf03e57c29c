// The bank set's manifest: what it says, and what a check of the files against it finds in the states a
// build killed on its way can leave.
#include <filesystem>
#include <functional>
#include <map>

#include "support/result_checks.hpp"
#include "core/image/bank_set.hpp"
#include "core/image/sha256.hpp"
#include "update_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace gw::test;
using gw::update::BankSetCheck;
using gw::update::check_bank_set;

// Hashes the string's bytes as they are, with no terminator, and gives the digest as lower-case
// hex.
std::string sha(std::string_view text) {
    return gw::update::sha256_hex(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(BankSet, Sha256AndTheManifestInTheFormSha256sumChecks) {
    // Known digests for no bytes, "abc" and a million 'a's; the last spans many 64-byte blocks, so
    // padding and chaining across blocks are exercised.
    EXPECT_EQ(sha(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string million(1000000, 'a');
    EXPECT_EQ(sha(million), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");

    const std::uint8_t abc[] = {'a', 'b', 'c'};
    // One line per file in the order given: digest, two spaces, name, newline. An empty span still
    // gets the digest of no bytes.
    const std::string text = gw::update::manifest_text({{"bank1.bin", abc}, {"bank3.bin", {}}});
    EXPECT_EQ(text, sha("abc") + "  bank1.bin\n" + sha("") + "  bank3.bin\n");

    const auto entries = gw::update::parse_manifest(text);
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[1].name, "bank3.bin");
    // sha256sum's binary mode, upper-case digits and Windows line ends are read as well.
    EXPECT_TRUE(gw::update::parse_manifest(sha("x").substr(0, 10) + "ABCDEF" + sha("x").substr(16) +
                                           " *bank2.bin\r\n"));
    // Each must be refused: empty text, a blank line, a name that is no bank file, one space
    // before the name, 63 digits, a non-hex digit, a name listed twice, and a path leading out of
    // the directory.
    for (const std::string& wrong : std::vector<std::string>{
             "", "\n", sha("") + "  bank9.bin\n", sha("") + " bank1.bin\n",
             sha("").substr(1) + "  bank1.bin\n", "g" + sha("").substr(1) + "  bank1.bin\n",
             sha("") + "  bank1.bin\n" + sha("") + "  bank1.bin\n", sha("") + "  ../bank1.bin\n"})
        EXPECT_FALSE(gw::update::parse_manifest(wrong)) << wrong;
}

// Two builds whose files all differ: BACnet/IP with bank2.bin, and MS/TP on the K310 board without.
struct BankSetStates : ::testing::Test {
    Project p;
    fs::path bin = p.dir() / "bin";
    // The bytes of each build's files by name, with the manifest each build wrote, so cases can
    // put either set back in any mix.
    std::map<std::string, std::string> ip, k310;
    std::string ip_manifest, k310_manifest;

    void SetUp() override {
        // The K310 build comes second, so the builder keeps it, and bin ends holding that set,
        // which has no bank2.bin.
        ip = build_and_write("0", ip_manifest);
        k310 = build_and_write("2", k310_manifest);
    }
    std::map<std::string, std::string> build_and_write(const char* type, std::string& manifest) {
        // BACnet_IP4 follows the type as well, so the two builds differ in more than the type.
        p.write("ParGen.xml", pargen({{"BACnet_Type", type}, {"BACnet_IP4", type}}));
        EXPECT_FALSE(p.build().report.refusal);
        EXPECT_TRUE(succeeded(p.builder().WriteBanks(p.dir())));
        std::map<std::string, std::string> files;
        // Files are read back from disk under the names the builder just gave, so each map holds
        // exactly what WriteBanks wrote.
        for (const auto& f : p.builder().banks())
            files[std::string(f.name)] = read_file(bin / f.name);
        manifest = read_file(bin / "banks.sha256");
        return files;
    }
    // Only writes: a file of another set already in bin stays where it is.
    void put(const std::map<std::string, std::string>& files) {
        for (const auto& [name, bytes] : files)
            write_file(bin / name, bytes);
    }
};

TEST_F(BankSetStates, AMixOfTwoBuildsIsNeverTakenForASet) {
    struct Case {
        const char* state;
        std::function<void(BankSetStates&)> leave;
        BankSetCheck::State expected;
        const char* file;    // at fault
        const char* problem; // part of its problem
    };
    // Each case starts from the whole K310 set and its manifest. Files that match banks.sha256
    // pass, and so do files that match the manifest put aside as banks.sha256.new, while
    // banks.sha256 still lists the IP set. Any other mix, or a stray file, is Odd and names a
    // file.
    const Case cases[] = {
        {"the new set written whole", [](auto&) {}, BankSetCheck::State::Sound, "", ""},
        {"killed after the new manifest was put aside, before any file",
         [](auto& t) {
             t.put(t.ip);
             write_file(t.bin / "banks.sha256", t.ip_manifest);
             write_file(t.bin / "banks.sha256.new", t.k310_manifest);
         },
         BankSetCheck::State::Sound, "", ""},
        {"killed after the first file",
         [](auto& t) {
             t.put(t.ip);
             write_file(t.bin / "banks.sha256", t.ip_manifest);
             write_file(t.bin / "banks.sha256.new", t.k310_manifest);
             write_file(t.bin / "bank1.bin", t.k310["bank1.bin"]);
         },
         BankSetCheck::State::Odd, "bank1.bin", "does not match the set's manifest banks.sha256"},
        {"killed before the earlier bank2.bin went",
         [](auto& t) {
             write_file(t.bin / "banks.sha256", t.ip_manifest);
             write_file(t.bin / "banks.sha256.new", t.k310_manifest);
             write_file(t.bin / "bank2.bin", t.ip["bank2.bin"]);
         },
         BankSetCheck::State::Odd, "bank1.bin", "does not match"},
        {"killed before the manifest took the new set's",
         [](auto& t) {
             write_file(t.bin / "banks.sha256", t.ip_manifest);
             write_file(t.bin / "banks.sha256.new", t.k310_manifest);
         },
         BankSetCheck::State::Sound, "", ""},
        {"a bank2.bin put back by hand", [](auto& t) { write_file(t.bin / "bank2.bin", t.ip["bank2.bin"]); },
         BankSetCheck::State::Odd, "bank2.bin", "is not part of the set banks.sha256 lists"},
        {"a file of the set gone", [](auto& t) { fs::remove(t.bin / "bank3.bin"); }, BankSetCheck::State::Odd,
         "bank3.bin", "is missing"},
        {"a file of the set changed",
         [](auto& t) { write_file(t.bin / "bank2_ESP32.bin", t.ip["bank2_ESP32.bin"]); },
         BankSetCheck::State::Odd, "bank2_ESP32.bin", "does not match"},
        {"a manifest of another form", [](auto& t) { write_file(t.bin / "banks.sha256", "bank1.bin ok\n"); },
         BankSetCheck::State::Odd, "banks.sha256", "is not a bank set manifest"},
        {"the first build with a manifest killed over files without one",
         [](auto& t) {
             t.put(t.ip);
             fs::remove(t.bin / "banks.sha256");
             write_file(t.bin / "banks.sha256.new", t.k310_manifest);
         },
         BankSetCheck::State::Odd, "bank1.bin", "does not match the set's manifest banks.sha256.new"},
        {"files without a manifest", [](auto& t) { fs::remove(t.bin / "banks.sha256"); },
         BankSetCheck::State::NoManifest, "banks.sha256", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // bin is emptied for every case, because put never removes a file an earlier case left.
        fs::remove_all(bin);
        fs::create_directory(bin);
        put(k310);
        write_file(bin / "banks.sha256", k310_manifest);
        c.leave(*this);
        const BankSetCheck check = check_bank_set(bin);
        EXPECT_EQ(check.state, c.expected);
        // A sound set names no fault, so file and message are checked only for the other states;
        // the message must quote the full path.
        if (c.expected == BankSetCheck::State::Sound) continue;
        EXPECT_EQ(check.file, bin / c.file);
        EXPECT_NE(check.message().find(c.problem), std::string::npos) << check.message();
        EXPECT_NE(check.message().find("\"" + (bin / c.file).string() + "\""), std::string::npos);
    }
    // A directory that does not exist reads as having no manifest, not as odd.
    EXPECT_EQ(check_bank_set(p.dir() / "nowhere").state, BankSetCheck::State::NoManifest);
}

// The next build makes a part-written set whole again.
TEST_F(BankSetStates, TheNextBuildMendsAPartWrittenSet) {
    // IP files over the K310 set, a short bank3.bin and the IP manifest put aside: what a kill
    // midway leaves. The builder still holds the K310 build from SetUp, so WriteBanks writes that
    // set again without a new compile.
    put(ip);
    write_file(bin / "banks.sha256.new", ip_manifest);
    write_file(bin / "bank3.bin", "half");
    ASSERT_FALSE(check_bank_set(bin).sound());
    ASSERT_TRUE(succeeded(p.builder().WriteBanks(p.dir())));
    EXPECT_TRUE(check_bank_set(bin).sound());
    // bank2.bin goes because the K310 set has none, and the manifest put aside is gone once the
    // new one is in place.
    EXPECT_FALSE(fs::exists(bin / "bank2.bin"));
    EXPECT_FALSE(fs::exists(bin / "banks.sha256.new"));
    EXPECT_EQ(read_file(bin / "banks.sha256"), k310_manifest);
}

} // namespace
