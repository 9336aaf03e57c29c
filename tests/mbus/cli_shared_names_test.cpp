// gatewright-cli build tells of objects that share a name among the warnings of its summary, and builds.
#include <gtest/gtest.h>

#include "support/programs.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::run_cli;
using gw::test::write_file;

// Counts the lines of text that begin with start, the last line included even without a line
// break. compare gives nonzero when fewer than start.size() characters remain, so a short last
// line never counts. Example: "Warning: a\nok\nWarning: b" with "Warning: " gives 2.
std::size_t lines_starting(const std::string& text, const std::string& start) {
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (text.compare(at, start.size(), start) == 0) ++n;
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return n;
}

// A build whose device has objects sharing a name warns once, still exits with 0 and writes the
// bank files; with longer names the warning goes away.
TEST(CliSharedNames, BuildWarnsOnceAndWritesTheBankFiles) {
    gw::test::TempDir site;
    write_file(site / "ParGen.xml", "<Par_Gen><BACnet_Type>0</BACnet_Type></Par_Gen>");
    // Three tariffs of one energy value, as a scan describes them.
    std::string vars;
    // Three variables that differ only in their tariff: "Energy Wh (U0S0T0)", "...T1)" and
    // "...T2)".
    for (const char* tariff : {"0", "1", "2"})
        vars += "<Variabile Enable=\"1\" Desc=\"Energy Wh (U0S0T" + std::string(tariff) +
                ")\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\" Tariff=\"" + tariff + "\"/>";
    write_file(site / "M_Bus.xml", "<M-Bus_Network><Nodo Descrizione=\"Heat\" ID_Primary=\"5\">" + vars +
                                       "</Nodo></M-Bus_Network>");
    // The site has no bin directory before this build, so bank3.bin below comes from it.
    const auto built = run_cli({"build", site.path().string()});
    ASSERT_EQ(built.status, 0) << built.err;
    // Exactly one warning line of any kind: the shared name is reported once, not once per object.
    EXPECT_EQ(lines_starting(built.out, "Warning: "), 1u) << built.out;
    // The shared name is the 16 characters "Energy Wh (U0S0T", which stop just before the tariff
    // digit, so all 3 objects get one name.
    EXPECT_EQ(lines_starting(built.out, "Warning: Several BACnet objects of the device have the same name: "
                                        "\"Energy Wh (U0S0T\" (3 objects)."),
              1u)
        << built.out;
    EXPECT_TRUE(fs::exists(site / "bin" / "bank3.bin"));

    // Names of 32 characters tell the tariffs apart: no warning.
    write_file(site / "ParGen.xml",
               "<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"
               "</Par_Gen>");
    const auto again = run_cli({"build", site.path().string()});
    ASSERT_EQ(again.status, 0) << again.err;
    // No warning line remains.
    EXPECT_EQ(lines_starting(again.out, "Warning: "), 0u) << again.out;
}

} // namespace
