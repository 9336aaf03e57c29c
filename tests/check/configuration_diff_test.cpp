// diff: a configuration against itself and its own bank3.bin, a meter moved and a unit changed, meters
// matched by identification number, and what is added and removed.
#include <gtest/gtest.h>

#include "core/check/configuration.hpp"
#include "core/check/configuration_diff.hpp"
#include "core/check/configuration_view.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::Change;
using Kind = gw::Change::Kind;

// The directory of the shipped examples. The tests read it and edit only copies.
const fs::path examples = GW_EXAMPLES_DIR;

// Loads a configuration and records a test failure if loading failed. The value is moved out, so
// callers own their copy.
gw::Configuration read(const fs::path& dir) {
    gw::Loaded<gw::Configuration> c = gw::read_configuration(dir);
    EXPECT_TRUE(c.ok()) << c.message();
    return std::move(c.value());
}

// One line per change: "kind area where field: before -> after". Empty fields stay visible as
// blanks, as in the expected " :  -> " lines.
std::string listed(const std::vector<Change>& changes) {
    std::string out;
    for (const Change& c : changes)
        out += std::string(gw::change_kind_name(c.kind)) + " " + c.area + " " + c.where + " " + c.field +
               ": " + c.before + " -> " + c.after + "\n";
    return out;
}

// Drops every change whose field mentions "instance". Moving a meter renumbers the object
// instances that follow it, and those changes would crowd out the ones under test.
std::vector<Change> without_instances(const std::vector<Change>& changes) {
    std::vector<Change> out;
    for (const Change& c : changes)
        if (c.field.find("instance") == std::string::npos) out.push_back(c);
    return out;
}

// A copy of the BACnet/IP sample whose first meter is moved to the end and whose "Volume" is in m³/h.
void write_edited_sample(const fs::path& dir) {
    fs::copy(examples / "sample-ip", dir, fs::copy_options::recursive);
    std::string net = gw::test::read_file(dir / "M_Bus.xml");
    // The first node runs from "<Nodo " to the end of its "</Nodo>", which is 7 characters. It is
    // cut out and put back just before the closing root tag, so it becomes the last node.
    const std::size_t first = net.find("<Nodo "), end = net.find("</Nodo>") + 7;
    const std::string moved = net.substr(first, end - first);
    net.erase(first, end - first);
    net.insert(net.find("</M-Bus_Network>"), moved);
    const std::string units = "BACnet_EngUnits=\"80\"";
    // Replaces units 80 with 135 in the first BACnet_EngUnits="80" found after the first Volume
    // variable of the reordered text.
    net.replace(net.find(units, net.find("Desc=\"Volume\"")), units.size(), "BACnet_EngUnits=\"135\"");
    gw::test::write_file(dir / "M_Bus.xml", net);
}

TEST(ConfigurationDiff, AConfigurationEqualsItselfAndItsOwnBank) {
    // For each sample: the document view equals itself, the device view can be built and has
    // meters, and, if a bank3.bin is shipped, the built view equals the bank's view.
    for (const char* sample : {"sample-ip", "sample-mstp"}) {
        SCOPED_TRACE(sample);
        const gw::Configuration c = read(examples / sample);
        EXPECT_EQ(listed(gw::diff_configurations(gw::document_view(c), gw::document_view(c))), "");
        const gw::Loaded<gw::ConfigurationView> built = gw::device_view(c);
        ASSERT_TRUE(built.ok()) << built.message();
        EXPECT_FALSE(built->meters.empty());
        // A sample without a bank3.bin is checked only against itself.
        if (!fs::exists(examples / sample / "bin" / "bank3.bin")) continue;
        const gw::Loaded<gw::ConfigurationView> bank =
            gw::device_view(examples / sample / "bin" / "bank3.bin");
        ASSERT_TRUE(bank.ok()) << bank.message();
        EXPECT_EQ(listed(gw::diff_configurations(built.value(), bank.value())), "");
    }
}

TEST(ConfigurationDiff, AMeterMovedAndAUnitChanged) {
    gw::test::TempDir site;
    write_edited_sample(site / "edited");
    const gw::Configuration before = read(examples / "sample-ip");
    const gw::Configuration after = read(site / "edited");

    // The documents: the move and the unit; the objects renumbered by the move come as instances.
    const std::vector<Change> changes =
        gw::diff_configurations(gw::document_view(before), gw::document_view(after));
    // Without the instance changes, exactly two remain: the move of the first meter to node 5 and
    // the unit of its Volume variable.
    const std::vector<Change> rest = without_instances(changes);
    ASSERT_EQ(rest.size(), 2u) << listed(changes);
    EXPECT_EQ(rest[0].kind, Kind::Moved);
    EXPECT_EQ(rest[0].where, "meter primary 5 (\"Heat meter 1\")");
    EXPECT_EQ(rest[0].before, "node 1");
    EXPECT_EQ(rest[0].after, "node 5");
    EXPECT_EQ(rest[1].kind, Kind::Changed);
    EXPECT_EQ(rest[1].where, "meter primary 5 (\"Heat meter 1\"), variable 2 (\"Volume\")");
    EXPECT_EQ(rest[1].field, "units");
    EXPECT_EQ(rest[1].before, "80 (cubic-meters)");
    EXPECT_EQ(rest[1].after, "135 (cubic-meters-per-hour)");

    // Against the unedited bank3.bin, both as the device holds them: the unit again, and the order.
    const gw::Loaded<gw::ConfigurationView> built = gw::device_view(after);
    const gw::Loaded<gw::ConfigurationView> bank =
        gw::device_view(examples / "sample-ip" / "bin" / "bank3.bin");
    ASSERT_TRUE(built.ok() && bank.ok());
    const std::vector<Change> device =
        without_instances(gw::diff_configurations(bank.value(), built.value()));
    ASSERT_EQ(device.size(), 2u) << listed(device);
    EXPECT_EQ(device[0].kind, Kind::Moved);
    EXPECT_EQ(device[1].field, "units");
    EXPECT_EQ(device[1].before, "80 (cubic-meters)");
    EXPECT_EQ(device[1].after, "135 (cubic-meters-per-hour)");
}

// Builds a view meter whose Descrizione field is its label. Each variable has only a Desc field,
// so names are the only thing the diff can compare within a meter.
gw::ViewMeter meter(std::string address, std::optional<std::uint64_t> id, std::string label,
                    std::vector<std::string> variables) {
    gw::ViewMeter m;
    m.address = std::move(address);
    m.identification = id;
    m.label = label;
    m.fields = {{"Descrizione", label}};
    for (std::string& v : variables)
        m.variables.push_back({v, {{"Desc", v}}});
    return m;
}

// Meters pair by address first. The meters left over then pair by identification number: Heat
// pairs through 111 and shows an address change. Gas shares number 1 with Water in a, but Water
// already paired by primary 7, so Gas is removed. Water losing its number gives no change line.
// Changes are listed in this order: settings, matched meters, added, removed, then BDT rows.
TEST(ConfigurationDiff, MetersMatchedByAddressThenByIdentificationNumber) {
    gw::ConfigurationView a, b;
    a.settings = {{"BACnet_PORT", "47808"}};
    b.settings = {{"BACnet_PORT", "47809"}};
    a.meters = {meter("primary 5", 111, "Heat", {"Energy", "Volume"}),
                meter("primary 6", 1, "Gas", {"Volume"}), meter("primary 7", 1, "Water", {"Volume"})};
    // Heat readdressed (its identification number says it is the same meter), Gas gone, Cold new, a
    // variable put in before Volume.
    b.meters = {meter("primary 9", 111, "Heat", {"Energy", "Power", "Volume"}),
                meter("primary 7", std::nullopt, "Water", {"Volume"}),
                meter("primary 8", std::nullopt, "Cold", {"Volume"})};
    a.bdt_rows = {{{"IP_Address", "10.0.0.1"}}};

    EXPECT_EQ(listed(gw::diff_configurations(a, b)),
              "changed setting  BACnet_PORT: 47808 -> 47809\n"
              "changed meter meter primary 9 (\"Heat\") address: primary 5 -> primary 9\n"
              "added variable meter primary 9 (\"Heat\"), variable 2 (\"Power\") :  -> \n"
              "added meter meter primary 8 (\"Cold\") :  -> \n"
              "removed meter meter primary 6 (\"Gas\") :  -> \n"
              "removed BDT row row 1 :  -> \n");
}

TEST(ConfigurationDiff, OnlyBank3HoldsTheWholeConfiguration) {
    const gw::Loaded<gw::ConfigurationView> other =
        gw::device_view(examples / "sample-ip" / "bin" / "bank1.bin");
    // Any bank file other than bank3.bin is refused with a message saying only bank3.bin will do.
    // A missing file fails too.
    ASSERT_TRUE(other.failed());
    EXPECT_NE(other.message().find("only bank3.bin"), std::string::npos) << other.message();
    EXPECT_TRUE(gw::device_view(examples / "sample-ip" / "bin" / "missing.bin").failed());
}

} // namespace
