// gatewright-cli export-meters, import-meters and apply-template on copies of the examples.
#include <gtest/gtest.h>

#include "generated_network.hpp"
#include "support/programs.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::test::read_file;
using gw::test::run_cli;
using gw::test::write_file;

// The samples are read from this directory and copied into a temporary directory, so the commands
// never write the examples themselves.
const fs::path Examples = GW_EXAMPLES_DIR;

// Round trip for each sample and for a generated 250-meter network: export-meters and then
// import-meters of that same CSV must report no change and leave M_Bus.xml identical to the bytes
// written first.
TEST(CliMeters, ExportThenImportLeavesTheDocumentByteForByte) {
    gw::test::TempDir t;
    // "generated" is no directory under Examples; it selects generated_network(250) instead of a
    // sample file.
    for (const char* sample : {"sample-ip", "sample-mstp", "generated"}) {
        const fs::path site = t / sample;
        const std::string xml = std::string(sample) == "generated"
                                    ? gw::test::generated_network(250)
                                    : read_file(Examples / sample / "M_Bus.xml");
        write_file(site / "M_Bus.xml", xml);
        // The CSV lies beside the site directory, one per sample, rather than inside it.
        const std::string csv = (t / (std::string(sample) + ".csv")).string();
        const auto exported = run_cli({"export-meters", site.string(), csv});
        ASSERT_EQ(exported.status, 0) << exported.err;
        const auto imported = run_cli({"import-meters", site.string(), csv});
        ASSERT_EQ(imported.status, 0) << imported.err;
        // The import must find no difference at all, not just rewrite equal content.
        EXPECT_NE(imported.out.find("No change: M_Bus.xml was left as it was."), std::string::npos)
            << imported.out;
        EXPECT_EQ(read_file(site / "M_Bus.xml"), xml) << sample;
    }
}

TEST(CliMeters, ABadRowIsNamedAndNothingIsWritten) {
    gw::test::TempDir t;
    const std::string xml = read_file(Examples / "sample-ip" / "M_Bus.xml");
    write_file(t / "site" / "M_Bus.xml", xml);
    // "-" as the output sends the table to standard output, so exported.out holds the CSV text.
    const auto exported = run_cli({"export-meters", (t / "site").string(), "-"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // Line 3 (meter 1's "Volume"): a unit of 81; line 4: a tariff of 1048576.
    std::string csv = exported.out;
    // An ASSERT inside this lambda returns only from the lambda, so a text that is not found
    // records a failure while the test goes on.
    const auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = csv.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        csv.replace(at, from.size(), to);
    };
    // Meter 1's Volume: the unit goes from 80 to 81, and the Unit Name cell, which follows from
    // the unit, is left empty. good.csv carries only this edit.
    replace(";Volume;2;;2;6;0;1;1;2;0;0;1;80;cubic-meters;", ";Volume;2;;2;6;0;1;1;2;0;0;1;81;;");
    write_file(t / "good.csv", csv);
    replace(";Disabled flow;8;;0;2;0;0;0;0;", ";Disabled flow;8;;0;2;0;0;0;1048576;");
    write_file(t / "bad.csv", csv);

    const auto bad = run_cli({"import-meters", (t / "site").string(), (t / "bad.csv").string()});
    EXPECT_EQ(bad.status, 1);
    const std::string bad_name = "\"" + (t / "bad.csv").string() + "\"";
    // The exact error text, including the blank before its line break, followed by the summary
    // that nothing was written.
    EXPECT_EQ(bad.err, "error: " + bad_name +
                           " line 4: Error!! Tariff must be between 0x00000 and 0xFFFFF \n" +
                           "error: 1 fault(s) in " + bad_name + ": nothing was written\n");
    EXPECT_EQ(read_file(t / "site" / "M_Bus.xml"), xml);

    // The dry run prints the counts that a real import would have: of 5 meters, 1 changed (meter
    // 1, with its one changed variable) and 4 unchanged.
    const auto dry =
        run_cli({"import-meters", "--dry-run", (t / "site").string(), (t / "good.csv").string()});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "Meters: 0 added, 1 changed, 0 removed, 4 unchanged\n"
                       "Variables: 0 added, 1 changed, 0 removed\n"
                       "meter 1 \"ID 5 - Heat meter 1\": changed, 1 variable(s) changed\n"
                       "Dry run: nothing was written.\n");
    EXPECT_EQ(read_file(t / "site" / "M_Bus.xml"), xml);

    // The real import writes the new BACnet_EngUnits of 81 while every other attribute of the
    // Volume variable keeps its value.
    const auto good = run_cli({"import-meters", (t / "site").string(), (t / "good.csv").string()});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_NE(read_file(t / "site" / "M_Bus.xml")
                  .find("Desc=\"Volume\" Type=\"2\" Fun_Field=\"2\" Dim=\"6\" "
                        "Unit=\"1\" StoNumber=\"1\" Tariff=\"2\" VIFE=\"0\" "
                        "BCDtoINT=\"0\" VIF_ASCII=\"\" Length=\"0\" Position=\"1\" "
                        "BACnet_EngUnits=\"81\""),
              std::string::npos);
}

// apply-template copies meter 1's variables onto meter 2, first as a preview and then for real,
// and refuses a target that is the template itself or outside the network.
TEST(CliMeters, ApplyTemplatePreviewsThenWrites) {
    gw::test::TempDir t;
    const std::string site = (t / "site").string();
    // Meter 1 has one variable and meter 2 has none, so the template adds exactly one variable to
    // meter 2, its description carrying meter 2's name.
    write_file(
        t / "site" / "M_Bus.xml",
        "<M-Bus_Network><Nodo Descrizione=\"Heat 1\" ID_Primary=\"1\"><Variabile Enable=\"1\" "
        "Desc=\"Heat 1 Energy\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/></Nodo><Nodo Descrizione=\"Heat 2\" "
        "ID_Primary=\"2\"/></M-Bus_Network>");
    const std::string before = read_file(t / "site" / "M_Bus.xml");
    // The same preview is expected from the dry run and from the real run. The note appears
    // because the document holds no manufacturer, medium or version for meter 1.
    const std::string preview = "Template: meter 1 \"ID 1 - Heat 1\"\n"
                                "Note: The document does not record the manufacturer, medium and version of "
                                "meter 1 \"ID 1 - Heat 1\": make sure the meters are of one kind.\n"
                                "meter 2 \"ID 2 - Heat 2\":\n"
                                "  variable 1 \"Heat 2 Energy\": added\n";

    const auto dry = run_cli({"apply-template", site, "--from", "1", "--to", "2", "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, preview + "Dry run: nothing was written.\n");
    EXPECT_EQ(read_file(t / "site" / "M_Bus.xml"), before);

    // Naming the template meter among the targets fails the whole command, so meter 2 gets nothing
    // either.
    const auto self = run_cli({"apply-template", site, "--from", "1", "--to", "1,2"});
    EXPECT_EQ(self.status, 1);
    EXPECT_EQ(self.err, "error: the template cannot be applied: nothing was written\n");
    EXPECT_EQ(read_file(t / "site" / "M_Bus.xml"), before);

    // A target outside the network is refused before anything else, with the valid range in the
    // message.
    const auto outside = run_cli({"apply-template", site, "--from", "1", "--to", "3"});
    EXPECT_EQ(outside.status, 1);
    EXPECT_EQ(outside.err, "error: --to: \"3\" is not a meter of the network (1 to 2)\n");

    // The real run prints the preview and then writes the file.
    const auto applied = run_cli({"apply-template", site, "--from", "1", "--to", "2"});
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(applied.out, preview + "M_Bus.xml was written.\n");
    // Meter 2 keeps its own description; the added variable takes meter 2's name in place of meter
    // 1's.
    EXPECT_NE(read_file(t / "site" / "M_Bus.xml").find("Descrizione=\"Heat 2\""), std::string::npos);
    EXPECT_NE(read_file(t / "site" / "M_Bus.xml").find("Desc=\"Heat 2 Energy\""), std::string::npos);
}

} // namespace
