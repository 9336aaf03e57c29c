// The check of a configuration: each finding once, with its severity and place; the shipped examples;
// documents that cannot be read and configurations Update Device refuses.
#include <gtest/gtest.h>

#include "core/check/configuration.hpp"
#include "core/check/configuration_checks.hpp"
#include "core/check/findings_text.hpp"
#include "core/lang/language_table.hpp"
#include "core/lang/messages.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::ConfigurationDocument;
using gw::Finding;
using gw::Severity;

// Reads the configuration in dir, records a test failure with the reader's message if loading
// failed, then runs every check on what was read.
std::vector<Finding> check(const fs::path& dir) {
    const gw::Loaded<gw::Configuration> c = gw::read_configuration(dir);
    EXPECT_TRUE(c.ok()) << c.message();
    return gw::check_configuration(c.value());
}

// Renders findings one per line as "check place: text". It serves as the failure message, so a
// mismatch shows the whole list at once.
std::string listed(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings)
        out += std::string(f.check) + " " + gw::place_words(f.place) + ": " + f.text + "\n";
    return out;
}

// One row of the expected-findings table. node, variable and row are the place numbers a finding
// carries, or 0 in the table where the place has none. item is the quoted name or unknown
// attribute or element in the place, and message is the id of the message text.
struct Expected {
    std::string_view check;
    Severity severity;
    ConfigurationDocument document;
    int node, variable, row;
    std::string_view item;
    int message;
};

// The check/every-finding fixture holds one fault per finding. The table lists them in the order
// check_configuration reports them, so findings are compared by index. A finding reported earlier
// or later fails every following row.
TEST(ConfigurationChecks, EachFindingOnceWithItsSeverityAndPlace) {
    using enum Severity;
    using D = ConfigurationDocument;
    namespace msg = gw::msg;
    // clang-format off
    const Expected expected[] = {
        {"communication-parameters",  Error,   D::ParGen,  0, 0, 0, "",              msg::CommPortRange},
        {"meter-address",             Error,   D::Network, 3, 0, 0, "",              msg::NodePrimaryIdRange},
        {"variable",                  Error,   D::Network, 1, 3, 0, "",              msg::VariablePositionRange},
        {"bdt-row",                   Error,   D::Bdt,     0, 0, 1, "",              msg::BdtIpAddressInvalid},
        {"object-name-repeated",      Warning, D::Network, 0, 0, 0, "\"Energy consumpti\"", msg::SharedNamesLead},
        {"same-polled-address",       Error,   D::Network, 5, 0, 0, "",              msg::CheckSamePrimaryAddress},
        {"same-polled-address",       Error,   D::Network, 8, 0, 0, "",              msg::CheckSameIdentificationNumber},
        {"same-polled-address",       Error,   D::Network, 10, 0, 0, "",             msg::CheckSameWirelessAddress},
        {"meter-without-variables",   Warning, D::Network, 6, 0, 0, "",              msg::CheckNoEnabledVariable},
        {"units-left-at-no-units",    Warning, D::Network, 1, 2, 0, "",              msg::CheckUnitsLeftAtNoUnits},
        {"read-differently",          Error,   D::Network, 1, 4, 0, "Unit",          msg::CheckReadDifferently},
        {"value-outside-list",        Error,   D::Network, 1, 5, 0, "Post_Operation", msg::CheckOutsideList},
        {"network-unknown-attribute", Warning, D::Network, 2, 0, 0, "Colour",        msg::CheckUnknownAttribute},
        {"pargen-unknown-element",    Warning, D::ParGen,  0, 0, 0, "Extra_Setting", msg::CheckUnknownElement},
        {"bdt-unknown-attribute",     Warning, D::Bdt,     0, 0, 2, "Note",          msg::CheckUnknownAttribute},
    };
    // clang-format on
    const std::vector<Finding> found = check(gw::test::fixture("check/every-finding"));
    // The counts are compared first and the test stops on a mismatch, so the index loop below
    // cannot run past either list.
    ASSERT_EQ(found.size(), std::size(expected)) << listed(found);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Finding& f = found[i];
        const Expected& e = expected[i];
        // Prints the finding under test with every failed expectation in the loop, so a failing
        // row is easy to identify.
        SCOPED_TRACE(listed({f}));
        EXPECT_EQ(f.check, e.check);
        EXPECT_EQ(f.severity, e.severity);
        EXPECT_EQ(f.document, e.document);
        EXPECT_EQ(f.place.node, e.node);
        EXPECT_EQ(f.place.variable, e.variable);
        EXPECT_EQ(f.place.row, e.row);
        EXPECT_EQ(f.place.item, e.item);
        EXPECT_EQ(f.message, e.message);
    }
    // The places carry the descriptions, and the texts the details.
    EXPECT_EQ(gw::place_words(found[2].place), "node 1 (\"Heat meter\"), variable 3 (\"Power\")");
    // found[5] is the first same-polled-address finding. Its text names the other enabled meter
    // that uses the same primary address, node 4.
    EXPECT_EQ(found[5].text,
              "Another enabled meter is polled at the same primary address: node 4 (\"Cold water A\")");
    EXPECT_EQ(found[9].text,
              "The BACnet units are left at no-units (95); a value of this M-Bus type is usually in "
              "cubic-meters (80)");
    // found[10] is read-differently on node 1, variable 4. The text shows the document's value and
    // what the program reads instead.
    EXPECT_EQ(found[10].text,
              "The program reads the value differently from what the document says: \"256\" is read as 0");
    // The table holds rows of Error severity, so has_error must be true for the whole list.
    EXPECT_TRUE(gw::has_error(found));
}

TEST(ConfigurationChecks, ShippedExamples) {
    // The MS/TP sample gives no finding at all, not even a warning.
    EXPECT_EQ(listed(check(fs::path(GW_EXAMPLES_DIR) / "sample-mstp")), "");
    // The BACnet/IP sample holds two faults on purpose, for the windows to show: a BDT row whose address
    // has an octet of 300, and a string by position whose dimension is not variable length.
    const std::vector<Finding> ip = check(fs::path(GW_EXAMPLES_DIR) / "sample-ip");
    // Only errors are counted; the BACnet/IP sample may carry any number of warnings.
    std::size_t errors = 0;
    for (const Finding& f : ip)
        errors += f.severity == Severity::Error;
    EXPECT_EQ(errors, 2u) << listed(ip);
    // The string-by-position fault is reported first and the BDT row fault second, with row 3 as
    // its place.
    EXPECT_EQ(ip[0].message, gw::msg::VariableStringNeedsVariableLength) << listed(ip);
    EXPECT_EQ(ip[1].place.row, 3) << listed(ip);
}

TEST(ConfigurationChecks, DocumentsThatCannotBeReadAndRefusedImages) {
    gw::test::TempDir site;
    // A document cut off inside a tag gives exactly one document-unreadable error, placed on the
    // Network document. The other checks do not run on an empty network in its place.
    gw::test::write_file(site / "M_Bus.xml", "<M-Bus_Network><Nodo Descrizione=\"Cut off\"");
    std::vector<Finding> found = check(site.path());
    ASSERT_EQ(found.size(), 1u) << listed(found);
    EXPECT_EQ(found[0].check, "document-unreadable");
    EXPECT_EQ(found[0].severity, Severity::Error);
    EXPECT_EQ(found[0].document, ConfigurationDocument::Network);

    // 256 wired nodes: more than the M-Bus section counts.
    std::string net = "<M-Bus_Network>";
    // Builds 256 nodes. Primary addresses wrap at 250, so nodes 250 to 255 use Node_ID_Type 1 with
    // their own secondary numbers (20000250 to 20000255) and raise no same-address finding. Each
    // node has one enabled variable with units 19, so the only remaining fault is the count.
    for (int n = 0; n < 256; ++n)
        net += "<Nodo Descrizione=\"M" + std::to_string(n) + "\" ID_Primary=\"" + std::to_string(n % 250) +
               "\" ID_Secondary=\"" + std::to_string(20000000 + n) + "\" Node_ID_Type=\"" +
               (n < 250 ? "0" : "1") + "\"><Variabile Enable=\"1\" Desc=\"V" + std::to_string(n) +
               "\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\" BACnet_EngUnits=\"19\"/></Nodo>";
    gw::test::write_file(site / "M_Bus.xml", net + "</M-Bus_Network>");
    found = check(site.path());
    ASSERT_EQ(found.size(), 1u) << listed(found);
    // The image limit is one finding on its own, and its text carries the count, 256.
    EXPECT_EQ(found[0].check, "image-limits");
    EXPECT_EQ(found[0].severity, Severity::Error);
    EXPECT_NE(found[0].text.find("Too many M-Bus nodes: 256"), std::string::npos) << found[0].text;
}

TEST(ConfigurationChecks, ADirectoryWithoutDocumentsIsNoConfiguration) {
    gw::test::TempDir empty;
    // A directory that holds none of the documents fails to load instead of giving an empty
    // configuration. A directory that does not exist fails as well.
    const gw::Loaded<gw::Configuration> c = gw::read_configuration(empty.path());
    ASSERT_TRUE(c.failed());
    EXPECT_NE(c.message().find("holds none of"), std::string::npos) << c.message();
    EXPECT_TRUE(gw::read_configuration(empty / "missing").failed());
}

} // namespace

namespace {

TEST(ConfigurationChecks, UpdateDeviceTellsWhatItsBuildDoesNotTell) {
    const gw::Loaded<gw::Configuration> c = gw::read_configuration(gw::test::fixture("check/every-finding"));
    const gw::LanguageTable english;
    // Of the 15 findings for the every-finding fixture, the shared-name warning is dropped. The
    // loop below checks that it is absent.
    const std::vector<Finding> shown = gw::findings_before_build(c.value(), english);
    // The shared name is the build's own warning.
    EXPECT_EQ(shown.size(), 14u) << listed(shown);
    for (const Finding& f : shown)
        EXPECT_NE(f.check, "object-name-repeated");
    // With 1 as the last argument, the message shows one finding in full, the ParGen.xml port
    // error, and counts the other 13 as further findings.
    EXPECT_EQ(
        gw::findings_message(shown, english, 1),
        "The check of the configuration found:\n"
        "Error: ParGen.xml: Error BACnet!! PORT must be between 0 and 65535, and different from 10000 and "
        "10001\n"
        "Further findings (gatewright-cli check lists them all): 13");
}

} // namespace

namespace {

// As the scan's save writes values: no BACnet_EngUnits. The window shows the type's unit; the device gets
// no-units.
TEST(ConfigurationChecks, ValuesSavedWithoutUnitsGetNoUnits) {
    // Two variables saved without BACnet_EngUnits. Only the first, an energy value of type 0, gets
    // a finding. The time point of type 20 gets none.
    gw::test::TempDir site;
    gw::test::write_file(
        site / "M_Bus.xml",
        "<M-Bus_Network><Nodo Descrizione=\"Heat\" ID_Primary=\"5\">"
        "<Variabile Enable=\"1\" Desc=\"Energy Wh (U0S0T0)\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/>"
        "<Variabile Enable=\"1\" Desc=\"Time point\" Type=\"20\" Fun_Field=\"0\" Dim=\"3\"/>"
        "</Nodo></M-Bus_Network>");
    const std::vector<Finding> found = check(site.path());
    ASSERT_EQ(found.size(), 1u) << listed(found);
    EXPECT_EQ(found[0].check, "units-left-at-no-units");
    // The variable number is 1-based: 1 is the first Variabile of the node.
    EXPECT_EQ(found[0].place.variable, 1);
    EXPECT_EQ(found[0].text,
              "The BACnet units are left at no-units (95); a value of this M-Bus type is usually in "
              "watt-hours (18); the document has no BACnet_EngUnits: the network window shows that "
              "unit, the device and the EDE file get no-units");
}

} // namespace
